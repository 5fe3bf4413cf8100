/*
 * Measures how closely a simulated absence matches the same span run frame by frame, with both
 * sides starting from the save that a run left behind. compareAway loads that save into one game
 * that runs on through the spans, and into a fresh game per span that gets the absence in one
 * request, then pairs the gains of the two sides. The CSV and Markdown writers turn those pairs
 * into text and take the worst share from the comparison itself.
 */
#include "balance/AwayCheck.h"

#include "balance/Game.h"
#include "balance/Station.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace roadside::balance {
namespace {

Gains gainsSince(const Station& before, const Station& after) {
    return {after.money - before.money, after.earned - before.earned,
            static_cast<std::int64_t>(after.cars) - before.cars};
}

// Difference relative to the played gain: played 200 and away 150 give 50 / 200 = 0.25. With no
// played gain there is nothing to divide by, so an away gain then counts as 1 and none as 0.
double share(std::int64_t played, std::int64_t away) {
    if (played == 0) return away == 0 ? 0 : 1;
    return std::abs(static_cast<double>(away - played)) / static_cast<double>(played);
}

std::string percent(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f %%", v * 100);
    return buf;
}

// 120 gives "2 h", while 90 is not a whole number of hours and gives "90 min".
std::string spanText(int minutes) {
    return minutes % 60 == 0 ? std::to_string(minutes / 60) + " h" : std::to_string(minutes) + " min";
}

} // namespace

double AwayComparison::worstShare() const {
    return std::max(
        {share(played.money, away.money), share(played.earned, away.earned), share(played.cars, away.cars)});
}

std::string compareAway(const RunRecord& run, std::uint64_t seed, std::span<const int> minutes,
                        std::vector<AwayComparison>& out) {
    if (!run.save) return "the run kept no save";
    std::vector<int> spans(minutes.begin(), minutes.end());
    // Ascending order lets one played game serve the spans in turn, since it can only move
    // forward; the rows in out follow this order, not the caller's.
    std::sort(spans.begin(), spans.end());
    // Played: the saved game started again and left to run, nobody tapping.
    Game played(seed, run.save.get());
    // Both sides run one frame before their baseline is read, so what that first frame changes is
    // not counted as gain.
    played.frames(1);
    const Station start = readStation(played);
    long long framesDone = 0;
    std::vector<Gains> playedGains;
    for (int m : spans) {
        const long long target = static_cast<long long>(m) * 60 * Game::kFps;
        while (framesDone < target && played.error().empty()) {
            // Long spans go in chunks of at most a million frames, which fit the int that frames()
            // takes and let an error end the loop between chunks.
            const long long n = std::min<long long>(target - framesDone, 1'000'000);
            played.frames(static_cast<int>(n));
            framesDone += n;
        }
        playedGains.push_back(gainsSince(start, readStation(played)));
    }
    // Checked before a row is added, so a failed played game leaves out untouched; a failure on
    // the away side below keeps the rows already added.
    if (!played.error().empty()) return played.error();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // Away: the saved game started after that absence.
        Game away(seed, run.save.get());
        away.frames(1);
        const Station before = readStation(away);
        away.send({{"op", "away"}, {"seconds", spans[i] * 60}});
        away.frames(1);
        if (!away.error().empty()) return away.error();
        out.push_back({run.strategy, spans[i], playedGains[i], gainsSince(before, readStation(away))});
    }
    return "";
}

std::string awayCheckCsv(const std::vector<AwayComparison>& rows) {
    std::string s =
        "strategy,minutes,played_money,away_money,played_earned,away_earned,played_cars,away_cars,"
        "worst_share\n";
    char line[256];
    for (const AwayComparison& r : rows) {
        std::snprintf(line, sizeof line, "%s,%d,%lld,%lld,%lld,%lld,%lld,%lld,%.5f\n", r.strategy.c_str(),
                      r.minutes, static_cast<long long>(r.played.money), static_cast<long long>(r.away.money),
                      static_cast<long long>(r.played.earned), static_cast<long long>(r.away.earned),
                      static_cast<long long>(r.played.cars), static_cast<long long>(r.away.cars),
                      r.worstShare());
        s += line;
    }
    return s;
}

std::string awayCheckMarkdown(const std::vector<AwayComparison>& rows, int minutes, std::uint64_t seed) {
    std::string s = "# Time away against play\n\n"
                    "Each strategy plays a " +
                    std::to_string(minutes) + "-minute game (seed " + std::to_string(seed) +
                    "); from its save the same span is then run once as an absence (the op `away`, as a "
                    "start after it) and once played frame by frame with nobody at the controls. The "
                    "columns are what each gained; the last is the largest difference of the three as a "
                    "share of the played gain.\n\n"
                    "| strategy | time | money played | money away | earnings played | earnings away | "
                    "cars played | cars away | largest difference |\n"
                    "|---|---|---|---|---|---|---|---|---|\n";
    for (const AwayComparison& r : rows)
        s += "| " + r.strategy + " | " + spanText(r.minutes) + " | " + std::to_string(r.played.money) +
             " | " + std::to_string(r.away.money) + " | " + std::to_string(r.played.earned) + " | " +
             std::to_string(r.away.earned) + " | " + std::to_string(r.played.cars) + " | " +
             std::to_string(r.away.cars) + " | " + percent(r.worstShare()) + " |\n";
    return s;
}

} // namespace roadside::balance
