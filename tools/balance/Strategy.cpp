/*
 * Holds the fixed table of scripted players and answers lookups on it. The spans and pointers
 * handed out refer to the table itself, which lasts as long as the program, so callers may keep
 * them.
 */
#include "balance/Strategy.h"

#include <array>

namespace roadside::balance {
namespace {

constexpr std::array kStrategies{
    Strategy{"idle", 0, BuyRule::Never, false, "no taps, no purchases"},
    Strategy{"tapper", 6, BuyRule::Never, false, "6 taps a second, no purchases"},
    Strategy{"cheapest", 2, BuyRule::Cheapest, true,
             "2 taps a second, the cheapest affordable first, videos"},
    Strategy{"best-value", 2, BuyRule::BestValue, true, "2 taps a second, the most bonus per price, videos"},
    Strategy{"pumps-first", 2, BuyRule::PumpsFirst, true,
             "2 taps a second, saves for the next dispenser, the rest only from money above it, videos"},
    Strategy{"cheapest-no-video", 2, BuyRule::Cheapest, false,
             "2 taps a second, the cheapest affordable first, no videos"},
    Strategy{"sessions", 2, BuyRule::BestValue, true,
             "plays 10 minutes as best-value, is away 4 hours, and again", 600, 4 * 3600},
};

// The strategies a plain player plays without leaving: the ones the time
// away is checked against.
constexpr std::size_t kStayingStrategies = 6;

} // namespace

std::span<const Strategy> strategies() {
    return kStrategies;
}

std::span<const Strategy> stayingStrategies() {
    // Picks by position, not by playSeconds: a strategy that goes away must stand after the first
    // six, and a new staying one needs a place before "sessions" and the count raised.
    return std::span<const Strategy>(kStrategies).first(kStayingStrategies);
}

const Strategy* findStrategy(std::string_view name) {
    // The match is exact, case included; "all" is no entry here and gives null.
    for (const Strategy& s : kStrategies)
        if (s.name == name) return &s;
    return nullptr;
}

std::string strategyNames() {
    std::string out;
    for (const Strategy& s : kStrategies)
        out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

} // namespace roadside::balance
