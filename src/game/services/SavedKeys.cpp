/*
 * Builds the list of saved-game keys once and judges a stored value against it. A check tries two
 * device-only keys first, then looks the key up in the list, where the entry's storage type
 * decides whether money text or a 32-bit integer is wanted.
 */
#include "game/services/SavedKeys.h"

#include "game/away/AwayKeys.h"
#include "game/away/AwayRules.h"
#include "game/services/AchievementTable.h"

#include <algorithm>
#include <vector>

namespace roadside::savedKeys {

std::string achievementFlag(int index) {
    return "Achivment" + std::to_string(index);
}

std::span<const Key> all() {
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // between calls.
    static const std::vector<Key> keys = [] {
        std::vector<Key> out;
        for (const stationKeys::Value& v : stationKeys::kValues)
            out.push_back({v.key, v.stored, v.initial});
        out.push_back(
            {stationKeys::kDistributors, stationKeys::Stored::Int, stationKeys::kDistributorsInitial});
        for (int i = 0; i < kAchievementCount; ++i)
            out.push_back({achievementFlag(i), stationKeys::Stored::Int, 0});
        return out;
    }();
    return keys;
}

Verdict check(std::string_view key, const std::optional<StoreValue>& value) {
    // This device's own values, beside the saved game (no cloud save carries them).
    if (key == away::kLastSeen) {
        // A missing value or one of another type leaves text null, which ends as Damaged.
        const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
        return text && away::parseSeconds(*text) ? Verdict::Sound : Verdict::Damaged;
    }
    if (key == away::kLever)
        return value && std::holds_alternative<std::int32_t>(*value) ? Verdict::Sound : Verdict::Damaged;
    const auto keys = all();
    const auto k = std::find_if(keys.begin(), keys.end(), [&](const Key& c) { return c.key == key; });
    if (k == keys.end()) return Verdict::Unknown;
    if (k->stored == stationKeys::Stored::Money) {
        const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
        return text && stationKeys::parseMoney(*text) ? Verdict::Sound : Verdict::Damaged;
    }
    // Any storage type other than Money is checked as an integer, so integer text held as a string
    // is Damaged.
    return value && std::holds_alternative<std::int32_t>(*value) ? Verdict::Sound : Verdict::Damaged;
}

} // namespace roadside::savedKeys
