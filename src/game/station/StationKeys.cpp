/*
 * Works out the three bonus sums and reads saved money text. The table rows of each group are
 * filtered at compile time into an array of member pointers with an upgrade flag; bonusSum picks
 * the array by group and walks it over the given station.
 */
#include "game/station/StationKeys.h"

#include "game/station/SafeMath.h"

#include <charconv>

namespace roadside::stationKeys {

namespace {

// Each group's counters, picked out of the table at compile time: the sums
// run every frame.
struct Term {
    std::int32_t priceUp::*member;
    bool upgrade;
};

// The None test is needed because groupOf sends every bonus it does not list, None included, to
// Speed.
constexpr bool inGroup(const Value& v, BonusGroup group) {
    return v.bonus != Bonus::None && groupOf(v.bonus) == group && v.asInt;
}

constexpr std::size_t termCount(BonusGroup group) {
    std::size_t n = 0;
    for (const Value& v : kValues)
        n += inGroup(v, group) ? 1 : 0;
    return n;
}

template <BonusGroup G> constexpr std::array<Term, termCount(G)> termsOf() {
    std::array<Term, termCount(G)> terms{};
    std::size_t i = 0;
    for (const Value& v : kValues)
        if (inGroup(v, G)) terms[i++] = {v.asInt, isUpgrade(v.bonus)};
    return terms;
}

constexpr auto kClickTerms = termsOf<BonusGroup::Click>();
constexpr auto kCarTerms = termsOf<BonusGroup::Car>();
constexpr auto kSpeedTerms = termsOf<BonusGroup::Speed>();

template <std::size_t N>
std::int32_t sumOf(const priceUp& p, const std::array<Term, N>& terms, std::int32_t upgradeDivisor) {
    std::int64_t sum = 0;
    for (const Term& t : terms) {
        const std::int32_t n = p.*t.member;
        // Each counter is divided on its own: two upgrades at 1 with a divisor of 2 add 0, not 1.
        // The divisor must not be zero.
        sum += t.upgrade ? n / upgradeDivisor : n;
    }
    return clampToInt32(sum);
}

} // namespace

std::int32_t bonusSum(const priceUp& p, BonusGroup group, std::int32_t upgradeDivisor) {
    switch (group) {
    case BonusGroup::Click:
        return sumOf(p, kClickTerms, upgradeDivisor);
    case BonusGroup::Car:
        return sumOf(p, kCarTerms, upgradeDivisor);
    case BonusGroup::Speed:
        return sumOf(p, kSpeedTerms, upgradeDivisor);
    }
    return 0;
}

std::optional<std::int64_t> parseMoney(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12a" yields 12 with ptr short
    // of the end and is refused here. Empty or out-of-range text fails through ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace roadside::stationKeys
