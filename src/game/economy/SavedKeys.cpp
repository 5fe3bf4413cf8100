#include "game/economy/SavedKeys.h"

#include "game/away/AwayKeys.h"
#include "game/away/AwayRules.h"
#include "game/economy/StationKeys.h"
#include "game/services/AchievementTable.h"

#include <algorithm>
#include <charconv>

namespace roadside::savedKeys {

namespace {

// "Achivment0" .. "Achivment26", the achievement flags.
bool isAchievementFlag(std::string_view key) {
    constexpr std::string_view word = "Achivment";
    if (key.substr(0, word.size()) != word) return false;
    const std::string_view digits = key.substr(word.size());
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
    int index = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return ec == std::errc() && end == digits.data() + digits.size() && index >= 0 &&
           index < kAchievementCount;
}

bool isIntKey(std::string_view key) {
    if (key == stationKeys::kDistributors || key == away::kLever) return true;
    if (std::any_of(stationKeys::kIntKeys.begin(), stationKeys::kIntKeys.end(),
                    [&](const stationKeys::IntKey& k) { return key == k.key; }))
        return true;
    return isAchievementFlag(key);
}

} // namespace

Verdict check(std::string_view key, const std::optional<StoreValue>& value) {
    if (key == stationKeys::kMoney) {
        const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
        return text && stationKeys::parseMoney(*text) ? Verdict::Sound : Verdict::Damaged;
    }
    if (key == away::kLastSeen) {
        const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
        return text && away::parseSeconds(*text) ? Verdict::Sound : Verdict::Damaged;
    }
    if (isIntKey(key))
        return value && std::holds_alternative<std::int32_t>(*value) ? Verdict::Sound : Verdict::Damaged;
    return Verdict::Unknown;
}

} // namespace roadside::savedKeys
