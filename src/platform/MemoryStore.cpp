/*
 * Looks up values by key in the map, where one key holds either an integer or a string.
 */
#include "platform/MemoryStore.h"

namespace roadside {

std::int32_t MemoryStore::getInt(const std::string& key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A value of the other type counts as missing: the caller gets the fallback, with no
    // conversion. peek() returns it whatever its type.
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return fallback;
}

std::string MemoryStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

std::optional<StoreValue> MemoryStore::peek(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

} // namespace roadside
