#pragma once
// The values of a store as the game sees them: the last committed value of
// each key plus the writes since. A write that puts a key back to its
// committed value cancels itself, so a commit writes exactly the keys that
// changed. Shared by the store back ends; storage stays theirs.
#include "platform/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>

namespace roadside {

class ChangeSet {
  public:
    using Values = std::map<std::string, StoreValue, std::less<>>;

    void set(const std::string& key, StoreValue value);
    std::optional<StoreValue> peek(const std::string& key) const;
    // The value the game sees for a key, in place (no copy), or null.
    const StoreValue* find(const std::string& key) const;
    std::int32_t getInt(const std::string& key, std::int32_t fallback) const;
    std::string getString(const std::string& key, const std::string& fallback) const;

    // Keys whose value differs from the last commit, with their new values.
    const Values& pending() const { return pending_; }
    // What storage holds: read at open, then each commit's writes.
    const Values& committed() const { return committed_; }
    // What was read from storage at open.
    void loadCommitted(Values values) { committed_ = std::move(values); }
    // The pending writes reached storage.
    void markCommitted();
    // Storage is to get every value again (it held none of them, or what it
    // holds is not known): all of them become pending.
    void markAllPending();
    // Forgets the stored value of one key (removed from storage as damaged).
    void forget(const std::string& key);
    // Forgets everything (storage turned out unreadable).
    void clear();

  private:
    Values committed_;
    Values pending_;
};

} // namespace roadside
