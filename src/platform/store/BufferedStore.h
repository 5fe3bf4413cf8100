#pragma once
// A store whose values live in memory and reach storage at commit(): the
// reads and writes of PreferenceStore over a ChangeSet. A back end reads
// its storage into values() at open, and in commit() writes
// values().pending() and then calls values().markCommitted().
#include "platform/PreferenceStore.h"
#include "platform/store/ChangeSet.h"

namespace roadside {

class BufferedStore : public PreferenceStore {
  public:
    std::int32_t getInt(const std::string& key, std::int32_t fallback) const final {
        return values_.getInt(key, fallback);
    }
    std::string getString(const std::string& key, const std::string& fallback) const final {
        return values_.getString(key, fallback);
    }
    void setInt(const std::string& key, std::int32_t value) final { values_.set(key, value); }
    void setString(const std::string& key, const std::string& value) final { values_.set(key, value); }
    std::optional<StoreValue> peek(const std::string& key) const final { return values_.peek(key); }

    // Keys whose value differs from the last commit.
    std::size_t pendingCount() const { return values_.pending().size(); }

  protected:
    ChangeSet& values() { return values_; }
    const ChangeSet& values() const { return values_; }

  private:
    ChangeSet values_;
};

} // namespace roadside
