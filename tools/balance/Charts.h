#pragma once
// The charts of a set of runs, drawn by gnuplot (Debian's gnuplot-nox) from
// a script written next to them, each as PNG and SVG:
//   money-price   money, lifetime earnings and fuel price over time, a line per strategy
//                 (of those that never went away)
//   purchases     a timeline of purchases, a row per strategy, a mark per kind
//   achievements  the game time at which each strategy earned each achievement
//   away          for the runs that went away: lifetime earnings from play and from the time away
#include "balance/Record.h"

#include <filesystem>
#include <string>
#include <vector>

namespace roadside::balance {

inline constexpr const char* kChartNames[] = {"money-price", "purchases", "achievements", "away"};

// The gnuplot script, run in the folder of the runs' CSV files (Csv.h).
std::string chartScript(const std::vector<RunRecord>& runs, int minutes);

// Whether a gnuplot program is on the PATH.
bool gnuplotFound();

// Writes DIR/charts.gp and runs gnuplot on it. Returns "" or what went wrong.
std::string drawCharts(const std::vector<RunRecord>& runs, const std::filesystem::path& dir, int minutes);

} // namespace roadside::balance
