/*
 * Builds the list of saved keys once, from the station's tables and the achievement count, and
 * judges stored values by it through an index made on the first check.
 */
#include "game/economy/SavedKeys.h"

#include "game/economy/StationKeys.h"
#include "game/services/AchievementTable.h"

#include <unordered_map>

namespace roadside::savedKeys {

const std::vector<GameKey>& gameKeys() {
    static const std::vector<GameKey> keys = [] {
        std::vector<GameKey> out;
        for (const auto& k : stationKeys::kIntKeys)
            out.push_back({k.key, false, k.fallback});
        out.push_back({stationKeys::kMoney, true, 0});
        out.push_back({stationKeys::kDistributors, false, 1});
        for (int i = 0; i < kAchievementCount; ++i)
            out.push_back({"Achivment" + std::to_string(i), false, 0});
        return out;
    }();
    return keys;
}

Verdict check(std::string_view key, const std::optional<StoreValue>& value) {
    static const std::unordered_map<std::string_view, const GameKey*> byName = [] {
        std::unordered_map<std::string_view, const GameKey*> m;
        // The index holds views and pointers into the static list, which stays valid because that
        // list is not changed once built.
        for (const GameKey& k : gameKeys())
            m.emplace(k.key, &k);
        return m;
    }();
    auto it = byName.find(key);
    if (it == byName.end()) return Verdict::Unknown;
    if (it->second->money) {
        const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
        // The type counts as well as the content: an integer 5 under the money key is damaged, the
        // text "5" is sound. A known key with no value is damaged too.
        return text && stationKeys::parseMoney(*text) ? Verdict::Sound : Verdict::Damaged;
    }
    return value && std::holds_alternative<std::int32_t>(*value) ? Verdict::Sound : Verdict::Damaged;
}

} // namespace roadside::savedKeys
