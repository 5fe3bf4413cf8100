#include "platform/store/ChangeSet.h"

namespace roadside {

void ChangeSet::set(const std::string& key, StoreValue value) {
    auto c = committed_.find(key);
    if (c != committed_.end() && c->second == value) {
        if (auto p = pending_.find(key); p != pending_.end()) pending_.erase(p);
        return;
    }
    pending_.insert_or_assign(key, std::move(value));
}

std::optional<StoreValue> ChangeSet::peek(const std::string& key) const {
    if (auto p = pending_.find(key); p != pending_.end()) return p->second;
    if (auto c = committed_.find(key); c != committed_.end()) return c->second;
    return std::nullopt;
}

std::int32_t ChangeSet::getInt(const std::string& key, std::int32_t fallback) const {
    auto v = peek(key);
    if (auto* i = v ? std::get_if<std::int32_t>(&*v) : nullptr) return *i;
    return fallback;
}

std::string ChangeSet::getString(const std::string& key, const std::string& fallback) const {
    auto v = peek(key);
    if (auto* s = v ? std::get_if<std::string>(&*v) : nullptr) return *s;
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

void ChangeSet::forget(const std::string& key) {
    if (auto c = committed_.find(key); c != committed_.end()) committed_.erase(c);
}

void ChangeSet::clear() {
    committed_.clear();
    pending_.clear();
}

} // namespace roadside
