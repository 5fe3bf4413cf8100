#include "game/station/StationKeys.h"

#include "game/station/SafeMath.h"

#include <charconv>

namespace roadside::stationKeys {

std::int32_t bonusSum(const priceUp& p, BonusGroup group, std::int32_t upgradeDivisor) {
    std::int64_t sum = 0;
    for (const Value& v : kValues) {
        if (v.bonus == Bonus::None || groupOf(v.bonus) != group || !v.asInt) continue;
        const std::int32_t n = p.*v.asInt;
        sum += isUpgrade(v.bonus) ? n / upgradeDivisor : n;
    }
    return clampToInt32(sum);
}

std::optional<std::int64_t> parseMoney(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace roadside::stationKeys
