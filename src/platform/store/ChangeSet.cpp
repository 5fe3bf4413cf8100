/*
 * Keeps two maps, committed values and newer writes, and lets a pending write hide the committed
 * value of its key. Commits move entries one way, markAllPending() the other.
 */
#include "platform/store/ChangeSet.h"

namespace roadside {

// With 3 committed, setting 5 makes the key pending and setting 3 again drops that entry.
void ChangeSet::set(const std::string& key, StoreValue value) {
    auto c = committed_.find(key);
    if (c != committed_.end() && c->second == value) {
        if (auto p = pending_.find(key); p != pending_.end()) pending_.erase(p);
        return;
    }
    pending_.insert_or_assign(key, std::move(value));
}

const StoreValue* ChangeSet::find(const std::string& key) const {
    if (auto p = pending_.find(key); p != pending_.end()) return &p->second;
    if (auto c = committed_.find(key); c != committed_.end()) return &c->second;
    return nullptr;
}

std::optional<StoreValue> ChangeSet::peek(const std::string& key) const {
    if (const StoreValue* v = find(key)) return *v;
    return std::nullopt;
}

std::int32_t ChangeSet::getInt(const std::string& key, std::int32_t fallback) const {
    // get_if accepts the null that find() gives for an unknown key, so absent and wrongly typed
    // values both end in the fallback.
    if (auto* i = std::get_if<std::int32_t>(find(key))) return *i;
    return fallback;
}

std::string ChangeSet::getString(const std::string& key, const std::string& fallback) const {
    if (auto* s = std::get_if<std::string>(find(key))) return *s;
    return fallback;
}

void ChangeSet::markCommitted() {
    for (auto& [key, value] : pending_)
        committed_.insert_or_assign(key, std::move(value));
    pending_.clear();
}

void ChangeSet::markAllPending() {
    for (auto& [key, value] : committed_)
        pending_.try_emplace(key, std::move(value));
    committed_.clear();
}

// A pending write for the key survives and still reaches the next commit.
void ChangeSet::forget(const std::string& key) {
    if (auto c = committed_.find(key); c != committed_.end()) committed_.erase(c);
}

void ChangeSet::clear() {
    committed_.clear();
    pending_.clear();
}

} // namespace roadside
