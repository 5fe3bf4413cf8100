#pragma once
// A store whose values live in memory and reach storage at commit(): the
// reads and writes of PreferenceStore over a ChangeSet. A back end reads
// its storage into values() at open, and in commit() writes
// values().pending() and then calls values().markCommitted().
#include "platform/PreferenceStore.h"
#include "platform/store/ChangeSet.h"

#include <map>
#include <utility>

namespace roadside {

class BufferedStore : public PreferenceStore {
  public:
    // A value of the other type is the fallback, and the key counts as
    // damaged: the game never writes one key with both types.
    std::int32_t getInt(const std::string& key, std::int32_t fallback) const final {
        const StoreValue* v = values_.find(key);
        if (!v) return fallback;
        if (auto* i = std::get_if<std::int32_t>(v)) return *i;
        noteDamaged(key, "");
        return fallback;
    }
    std::string getString(const std::string& key, const std::string& fallback) const final {
        const StoreValue* v = values_.find(key);
        if (!v) return fallback;
        if (auto* s = std::get_if<std::string>(v)) return *s;
        noteDamaged(key, "");
        return fallback;
    }
    void setInt(const std::string& key, std::int32_t value) final { values_.set(key, value); }
    void setString(const std::string& key, const std::string& value) final { values_.set(key, value); }
    std::optional<StoreValue> peek(const std::string& key) const final { return values_.peek(key); }
    void reportDamaged(const std::string& key, const std::string& what) override { noteDamaged(key, what); }

    // Keys whose value differs from the last commit.
    std::size_t pendingCount() const { return values_.pending().size(); }

  protected:
    ChangeSet& values() { return values_; }
    const ChangeSet& values() const { return values_; }
    // Keys found damaged since the last call, each with the player's words
    // for it ("" when the game gave none).
    std::map<std::string, std::string> takeDamaged() { return std::exchange(damaged_, {}); }
    bool anyDamaged() const { return !damaged_.empty(); }

  private:
    void noteDamaged(const std::string& key, const std::string& what) const {
        auto [it, added] = damaged_.try_emplace(key, what);
        if (!added && it->second.empty()) it->second = what;
    }

    ChangeSet values_;
    // Reads are const; what they find wrong is kept for the back end.
    mutable std::map<std::string, std::string> damaged_;
};

} // namespace roadside
