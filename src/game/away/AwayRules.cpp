/*
 * Turns a last-seen time into the seconds that count, and a span of seconds into cars and money.
 * The text form of absence() parses and hands on to the numeric one, while earn() builds on
 * carsPaidBy(). Nothing here keeps state or reads a clock.
 */
#include "game/away/AwayRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace roadside::away {

std::optional<std::int64_t> parseSeconds(const std::string& text) {
    // Eighteen digits always fit in 64 bits, and the digit check refuses signs and spaces.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

Absence absence(std::int64_t lastSeen, std::int64_t now, std::int64_t cap) {
    Absence a;
    if (now <= lastSeen) return a; // set back, or no time at all
    const std::int64_t gone = now - lastSeen;
    if (gone < kThresholdSeconds) return a;
    // A cap below the threshold is raised to it, so a counted absence is never under 60 seconds.
    const std::int64_t most = std::max(cap, kThresholdSeconds);
    a.capped = gone > most;
    a.seconds = std::min(gone, most);
    return a;
}

Absence absence(const std::optional<std::string>& lastSeen, std::int64_t now, std::int64_t cap) {
    if (!lastSeen) return {};
    auto seen = parseSeconds(*lastSeen);
    if (!seen) {
        Absence a;
        a.damaged = true;
        return a;
    }
    return absence(*seen, now, cap);
}

std::int64_t carsPaidBy(const Traffic& t, double seconds) {
    if (t.travel < 0 || !(t.interval > 0) || !std::isfinite(seconds)) return 0;
    const double firstPaid = t.firstSpawn + t.travel;
    if (seconds < firstPaid) return 0;
    // The first payment counts too, hence the + 1: with firstSpawn 5, travel 10, interval 4 and
    // seconds 23, cars pay at 15, 19 and 23, which makes 3.
    const double n = std::floor((seconds - firstPaid) / t.interval) + 1;
    return n >= 9e15 ? std::int64_t{9'000'000'000'000'000} : static_cast<std::int64_t>(n);
}

namespace {

std::int64_t saturatingMoney(double v) {
    if (!(v > 0)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    return std::llround(v);
}

} // namespace

Earnings earn(const Traffic& t, double seconds, double doubledFor) {
    Earnings e;
    e.cars = carsPaidBy(t, seconds);
    // Cars paid while the bonus runs are added a second time: 3 cars, 2 of them doubled, earn 5
    // times the pay.
    const std::int64_t doubled = std::min(e.cars, carsPaidBy(t, std::min(seconds, doubledFor)));
    e.money = saturatingMoney(t.pay * static_cast<double>(e.cars + doubled));
    return e;
}

} // namespace roadside::away
