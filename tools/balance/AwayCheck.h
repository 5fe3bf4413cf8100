#pragma once
// How honest the time away is: from the game a run saved, the same span is
// once run as an absence (op away, as a start after it) and once played
// frame by frame with nobody at the controls; the money, lifetime earnings
// and cars each gained are compared.
#include "balance/Record.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace roadside::balance {

struct Gains {
    std::int64_t money = 0, earned = 0, cars = 0;
};

struct AwayComparison {
    std::string strategy;
    int minutes = 0;
    Gains played, away;
    // The largest of the three differences, as a share of the played gain.
    double worstShare() const;
};

// One comparison per span (in minutes) from the end of `run`; the played
// side plays one game through all the spans. "" or an error.
std::string compareAway(const RunRecord& run, std::uint64_t seed, std::span<const int> minutes,
                        std::vector<AwayComparison>& out);

std::string awayCheckCsv(const std::vector<AwayComparison>& rows);
// A markdown table for docs/balance.
std::string awayCheckMarkdown(const std::vector<AwayComparison>& rows, int minutes, std::uint64_t seed);

} // namespace roadside::balance
