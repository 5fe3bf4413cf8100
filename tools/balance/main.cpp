// roadside-balance: the real game played at full speed by scripted players.
//   roadside-balance --strategy NAME|all --seed N --minutes M --out DIR
// writes DIR/NAME-N.csv, DIR/NAME-N-events.csv and the charts (Charts.h).
#include "balance/AwayCheck.h"
#include "balance/BalanceRun.h"
#include "balance/Charts.h"
#include "balance/Csv.h"
#include "balance/Strategy.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

using namespace roadside::balance;

// Plays the chosen strategies one after another, each as a new game with the same seed, then runs
// the optional away check on the finished games and draws the charts. The first failure ends the
// program: 2 for an unknown strategy name, 1 for a game or file that failed, 0 when everything was
// written.
int main(int argc, char** argv) {
    std::string strategyName = "all";
    std::uint64_t seed = 1;
    int minutes = 120;
    std::string out;
    bool charts = true;
    std::vector<int> awayHours;

    std::string strategyHelp = "Who plays: all, or one of " + strategyNames();
    CLI::App app{"Plays the game headless at full speed under scripted players and charts the economy.",
                 "roadside-balance"};
    app.add_option("--strategy", strategyName, strategyHelp)->capture_default_str();
    app.add_option("--seed", seed, "Seed of the game's random generator")->capture_default_str();
    app.add_option("--minutes", minutes, "Game time to play, in minutes")
        ->check(CLI::Range(1, 24 * 60))
        ->capture_default_str();
    app.add_option("--out", out, "Folder for the CSV files and the charts")->required();
    // The leading "!" makes this a negative flag: giving --no-charts sets charts to false.
    app.add_flag("!--no-charts", charts, "Write the CSV files only");
    // Takes a comma-separated list, so 1,4,8 asks for three spans; the range check applies to each
    // number. Left out, the list stays empty and the check is skipped.
    app.add_option("--away-check", awayHours,
                   "After each game of a strategy that stays, run these spans (hours) away and played frame "
                   "by frame from its save, and compare (away-check.csv, away-check.md)")
        ->delimiter(',')
        ->check(CLI::Range(1, 48));
    // The footer is built from the strategy table and must be set before parsing, because --help
    // prints it from inside the parse.
    std::string list;
    for (const Strategy& s : strategies())
        list += "  " + std::string(s.name) + ": " + std::string(s.summary) + "\n";
    app.footer("Strategies:\n" + list);
    // Returns from main by itself on --help or a bad option, so the code below sees only values
    // that passed their checks.
    CLI11_PARSE(app, argc, argv);

    std::vector<const Strategy*> chosen;
    // "all" is tested before the lookup, so a strategy of that name could never be picked alone.
    // The pointers go into the static table and stay valid throughout.
    if (strategyName == "all") {
        for (const Strategy& s : strategies())
            chosen.push_back(&s);
    } else if (const Strategy* s = findStrategy(strategyName)) {
        chosen.push_back(s);
    } else {
        std::fprintf(stderr, "roadside-balance: no strategy '%s' (all, %s)\n", strategyName.c_str(),
                     strategyNames().c_str());
        return 2;
    }

    const std::filesystem::path dir(out);
    std::error_code ec;
    // A folder that already exists is no error. Made before any game is played, so a bad path
    // fails at once and not after a long run.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "roadside-balance: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    std::vector<RunRecord> runs;
    for (const Strategy* s : chosen) {
        const auto start = std::chrono::steady_clock::now();
        // Wall time and processor time are taken side by side; clock() counts ticks, hence the
        // division by CLOCKS_PER_SEC.
        const std::clock_t cpuStart = std::clock();
        RunRecord run = playGame(*s, seed, minutes);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        // A game can stop before its first row, so the time falls back to 0 s.
        if (!run.error.empty()) {
            std::fprintf(stderr, "roadside-balance: %s stopped at %d s: %s\n", run.strategy.c_str(),
                         run.rows.empty() ? 0 : run.rows.back().time_s, run.error.c_str());
            return 1;
        }
        // Written as soon as the game ends, so the files of earlier strategies remain when a later
        // one fails.
        if (auto e = writeCsv(dir, run); !e.empty()) {
            std::fprintf(stderr, "roadside-balance: %s\n", e.c_str());
            return 1;
        }
        // Purchases are running totals, so the last row alone sums up the game.
        const Row& last = run.rows.back();
        std::printf("%-18s seed %llu: %d min of game time in %.2f s (%.2f s CPU); money %lld, earned %lld, "
                    "price %.2f, %d cars, %d purchases, %d achievements\n",
                    run.strategy.c_str(), static_cast<unsigned long long>(seed), minutes, took.count(), cpu,
                    static_cast<long long>(last.station.money), static_cast<long long>(last.station.earned),
                    last.station.price(), last.station.cars, last.purchases, last.station.achievementCount());
        // The record is moved from here, so neither run nor last may be used after this. It is
        // kept because the away check needs its save and the charts its rows.
        runs.push_back(std::move(run));
    }
    if (!awayHours.empty()) {
        std::vector<AwayComparison> rows;
        for (const RunRecord& run : runs) {
            // The record carries only the strategy's name, so its settings are looked up again.
            const Strategy* s = findStrategy(run.strategy);
            if (!s || s->playSeconds > 0) continue; // one that leaves by itself is no fair comparison
            const auto start = std::chrono::steady_clock::now();
            // Rows of all strategies gather in one vector; this marks where the current one's
            // begin, so that the loop below prints only those.
            const std::size_t first = rows.size();
            std::vector<int> spans;
            // Spans are passed in minutes: 4 hours become 240, and the printout divides by 60 to
            // get back to 4.
            for (int h : awayHours)
                spans.push_back(h * 60);
            if (auto e = compareAway(run, seed, spans, rows); !e.empty()) {
                std::fprintf(stderr, "roadside-balance: away check of %s: %s\n", run.strategy.c_str(),
                             e.c_str());
                return 1;
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            for (std::size_t i = first; i < rows.size(); ++i)
                std::printf("%-18s %2d h away: money %lld played, %lld away; cars %lld, %lld; largest "
                            "difference %.2f %%\n",
                            rows[i].strategy.c_str(), rows[i].minutes / 60,
                            static_cast<long long>(rows[i].played.money),
                            static_cast<long long>(rows[i].away.money),
                            static_cast<long long>(rows[i].played.cars),
                            static_cast<long long>(rows[i].away.cars), rows[i].worstShare() * 100);
            std::printf("%-18s away check in %.1f s\n", run.strategy.c_str(), took.count());
        }
        // Written once, after the last strategy, so one table holds them all. If only strategies
        // that leave were played, it is written from no rows.
        if (auto e = writeFile(dir / "away-check.csv", awayCheckCsv(rows)); !e.empty()) {
            std::fprintf(stderr, "roadside-balance: %s\n", e.c_str());
            return 1;
        }
        if (auto e = writeFile(dir / "away-check.md", awayCheckMarkdown(rows, minutes, seed)); !e.empty()) {
            std::fprintf(stderr, "roadside-balance: %s\n", e.c_str());
            return 1;
        }
    }
    if (charts) {
        if (auto e = drawCharts(runs, dir, minutes); !e.empty()) {
            std::fprintf(stderr, "roadside-balance: charts: %s\n", e.c_str());
            return 1;
        }
    }
    return 0;
}
