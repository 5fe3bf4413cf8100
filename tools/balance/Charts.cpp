/*
 * Builds one gnuplot script that draws four charts in two image formats, then runs gnuplot on it.
 * Each chart function returns a piece of script as text; chartScript joins the pieces once per
 * terminal, and drawCharts writes the result and starts the program. The money and away charts
 * read the runs' CSV files by column number, so they depend on the column order in rowsCsv, while
 * purchases and achievements embed their points in the script. gnuplot settings persist from one
 * plot to the next, so the pieces undo or overwrite what would disturb their successors.
 */
#include "balance/Charts.h"

#include "balance/Csv.h"
#include "balance/ShopItems.h"
#include "balance/Strategy.h"
#include "game/services/AchievementTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// POSIX leaves this declaration to the program; it is handed to posix_spawnp so that gnuplot
// inherits the environment.
extern char** environ;

namespace roadside::balance {
namespace {

namespace fs = std::filesystem;

// One colour per strategy, the same on every chart.
constexpr const char* kColours[] = {"#1b9e77", "#d95f02", "#7570b3", "#e7298a",
                                    "#66a61e", "#a6761d", "#666666"};

// The colour follows the strategy's place in strategies(), not in the runs being drawn, which
// keeps it stable when only some runs are charted. With seven colours, the eighth strategy starts
// again at the first; an unknown name gets the last one.
const char* colourOf(const std::string& strategy) {
    auto all = strategies();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == strategy) return kColours[i % std::size(kColours)];
    return kColours[std::size(kColours) - 1];
}

// A gnuplot string literal: single quotes, a quote written twice.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

struct Terminal {
    const char* extension;
    std::string (*set)(int width, int height);
};

std::string png(int w, int h) {
    return "set terminal pngcairo size " + std::to_string(w) + "," + std::to_string(h) +
           " font 'DejaVu Sans,13' linewidth 1.5\n";
}

std::string svg(int w, int h) {
    return "set terminal svg size " + std::to_string(w) + "," + std::to_string(h) +
           " dynamic font 'DejaVu Sans,13' linewidth 1.5 background '#ffffff'\n";
}

// chartScript loops over this table, so another format needs only a function and an entry here;
// the extension is stored without its dot.
constexpr Terminal kTerminals[] = {{"png", png}, {"svg", svg}};

std::string seedsText(const std::vector<RunRecord>& runs) {
    std::string seeds;
    for (const RunRecord& r : runs) {
        std::string s = std::to_string(r.seed);
        if (seeds.find(s) == std::string::npos) seeds += (seeds.empty() ? "" : ", ") + s;
    }
    return (seeds.find(',') == std::string::npos ? "seed " : "seeds ") + seeds;
}

std::string moneyPrice(const std::vector<RunRecord>& runs, int minutes) {
    // Money in units, thousands or millions, whichever keeps its tick labels short.
    std::int64_t most = 0;
    for (const RunRecord& r : runs)
        for (const Row& row : r.rows)
            most = std::max(most, row.station.money);
    // The largest balance over all the runs picks one unit for the whole panel: 1,500,000 is below
    // two million, so it is drawn as 1500 under "money (thousands)".
    const auto [divisor, moneyLabel] = most >= 2'000'000 ? std::pair{"1e6", "money (millions)"}
                                       : most >= 20'000  ? std::pair{"1e3", "money (thousands)"}
                                                         : std::pair{"1", "money"};
    // Each panel: its label, the CSV column as gnuplot reads it, its scale.
    struct Panel {
        std::string label;
        std::string column;
        bool log;
    };
    // Columns 2, 3 and 4 of the rows CSV are money, total_money and price. Only the money column
    // is scaled by the divisor.
    const Panel panels[] = {{moneyLabel, "($2/" + std::string(divisor) + ")", false},
                            {"lifetime earnings", "3", true},
                            {"fuel price", "4", false}};
    std::string s =
        "set multiplot layout 3,1 title " +
        quoted("Money, lifetime earnings and fuel price over game time (" + seedsText(runs) + ")") +
        " font ',15'\n";
    s += "set xrange [0:" + std::to_string(minutes) + "]\nset grid\nset key outside right top vertical\n";
    // About a thousand points a line are plenty for a chart this wide.
    const int step = std::max(1, minutes * 60 / 1000);
    const std::string every = step > 1 ? " every " + std::to_string(step) : "";
    s += "set lmargin 14\nset rmargin 30\n";
    for (std::size_t p = 0; p < std::size(panels); ++p) {
        const Panel& panel = panels[p];
        s += "set ylabel " + quoted(panel.label) + "\n";
        s += p + 1 == std::size(panels) ? "set xlabel 'game time (minutes)'\n" : "unset xlabel\n";
        // A logarithmic axis cannot show zero, so the earnings panel starts at 10; the other two
        // start at 0.
        s += panel.log ? "set logscale y\nset format y '10^{%T}'\nset yrange [10:*]\n"
                       : "unset logscale y\nset format y '%g'\nset yrange [0:*]\n";
        if (p == 1) s += "unset key\n"; // the first panel's key serves all three
        s += "plot ";
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // The empty folder yields a bare file name, which resolves because gnuplot runs in the
            // folder of the CSV files. "skip 1" passes over the header line, and dividing column 1
            // by 60 turns seconds into minutes.
            s += (i ? ", \\\n     " : "") + quoted(rowsPath(fs::path(), runs[i]).string()) + " skip 1" +
                 every + " using ($1/60):" + panel.column + " with lines lw 2 lc rgb " +
                 quoted(colourOf(runs[i].strategy)) + " title " + quoted(runs[i].strategy);
        }
        s += "\n";
    }
    // Puts back the axis, format and key settings, which would otherwise carry over into the next
    // chart.
    return s + "unset multiplot\nunset logscale y\nset format y '%g'\nset yrange [*:*]\nset key default\n";
}

std::string purchases(const std::vector<RunRecord>& runs, int minutes) {
    // A row per strategy; within it, each kind of purchase a little apart.
    constexpr ItemKind kinds[] = {ItemKind::Business, ItemKind::Upgrade, ItemKind::Station,
                                  ItemKind::DispenserUpgrade, ItemKind::Dispenser};
    // Matched to kinds by position, so the two arrays must keep the same length and order.
    constexpr const char* marks[] = {"pt 7 ps 1.1 lc rgb '#1f77b4'", "pt 5 ps 0.9 lc rgb '#ff7f0e'",
                                     "pt 9 ps 1.3 lc rgb '#2ca02c'", "pt 11 ps 1.3 lc rgb '#d62728'",
                                     "pt 13 ps 1.1 lc rgb '#9467bd'"};
    // s collects the data blocks and plots the clauses that use them, because gnuplot needs a
    // block defined before the plot command that names it.
    std::string s, plots;
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        std::string block;
        // The five kinds land at -0.28, -0.14, 0, 0.14 and 0.28 around their run's row. Rows are 1
        // apart, so marks of neighbouring runs do not mix.
        const double offset = (static_cast<double>(k) - 2) * 0.14;
        for (std::size_t i = 0; i < runs.size(); ++i)
            for (const Event& e : runs[i].events)
                if (e.kind == "purchase" && e.group == kindName(kinds[k]))
                    block += number(e.time_s / 60) + "," + number(static_cast<double>(i) + offset) + "\n";
        if (block.empty()) continue; // gnuplot warns about an empty series
        const std::string name = "$kind" + std::to_string(k);
        s += name + " << EOD\n" + block + "EOD\n";
        plots += (plots.empty() ? "" : ", ") + name + " using 1:2 with points " + marks[k] + " title " +
                 quoted(std::string(kindName(kinds[k])));
    }
    s += "set title " + quoted("Purchases over game time (" + seedsText(runs) + ")") + " font ',15'\n";
    // Three runs sit at 0, 1 and 2, giving the range -0.6 to 2.6, which leaves room for the
    // offsets at both edges.
    s += "set xrange [0:" + std::to_string(minutes) +
         "]\nset yrange [-0.6:" + number(static_cast<double>(runs.size()) - 0.4) + "]\n";
    s += "set xlabel 'game time (minutes)'\nunset ylabel\nset grid xtics\nset lmargin 22\nset rmargin 26\n";
    s += "set key outside right top vertical\nset ytics (";
    for (std::size_t i = 0; i < runs.size(); ++i)
        s += (i ? ", " : "") + quoted(runs[i].strategy) + " " + std::to_string(i);
    s += ")\n";
    // Nothing bought: the rows alone, with a note.
    s += plots.empty()
             ? "set label 1 'no purchases' at graph 0.5, graph 0.5 center\nplot NaN notitle\nunset label 1\n"
             : "plot " + plots + "\n";
    return s + "set ytics autofreq\nset grid\n";
}

std::string achievements(const std::vector<RunRecord>& runs, int minutes) {
    std::string s, plots;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::string block;
        // Spreads the runs evenly around the achievement's own line so that equal times stay
        // visible: five runs get -0.2, -0.1, 0, 0.1 and 0.2.
        const double offset = (static_cast<double>(i) - (static_cast<double>(runs.size()) - 1) / 2) * 0.1;
        for (const Event& e : runs[i].events)
            if (e.kind == "achievement")
                block += number(e.time_s / 60) + "," + number(std::stod(e.group) + offset) + "\n";
        if (block.empty()) continue;
        const std::string name = "$run" + std::to_string(i);
        s += name + " << EOD\n" + block + "EOD\n";
        plots += (plots.empty() ? "" : ", ") + name + " using 1:2 with points pt 7 ps 1.2 lc rgb " +
                 quoted(colourOf(runs[i].strategy)) + " title " + quoted(runs[i].strategy);
    }
    s += "set title " + quoted("Game time to each achievement (" + seedsText(runs) + ")") + " font ',15'\n";
    // The range runs backwards so that achievement 0 is at the top and later ones follow
    // downwards.
    s += "set xrange [0:" + std::to_string(minutes) + "]\nset yrange [27:-1]\n";
    s += "set xlabel 'game time (minutes)'\nunset ylabel\nset grid\nset lmargin 36\nset rmargin 28\n";
    s += "set key outside right top vertical\nset ytics font ',11' (";
    for (int i = 0; i < kAchievementCount; ++i)
        s += (i ? ", " : "") + quoted(kAchievements[static_cast<std::size_t>(i)].operation) + " " +
             std::to_string(i);
    s += ")\n";
    s += plots.empty() ? "set label 1 'no achievements' at graph 0.5, graph 0.5 center\nplot NaN "
                         "notitle\nunset label 1\n"
                       : "plot " + plots + "\n";
    return s + "set ytics autofreq font ''\nset yrange [*:*]\n";
}

// Lifetime earnings of each run that went away, split into what came while
// playing and what came while away.
std::string awayChart(const std::vector<RunRecord>& runs, int minutes) {
    std::string s = "set title " + quoted("Earned while playing and while away (" + seedsText(runs) + ")") +
                    " font ',15'\n";
    s += "set xrange [0:" + std::to_string(minutes) + "]\nset yrange [0:*]\nset grid\n";
    s += "set xlabel 'game time (minutes)'\nset ylabel 'lifetime earnings (millions)'\n";
    s += "set lmargin 14\nset rmargin 30\nset key outside right top vertical\n";
    std::string plots;
    const int step = std::max(1, minutes * 60 / 1000);
    const std::string every = step > 1 ? " every " + std::to_string(step) : "";
    for (const RunRecord& r : runs) {
        // awayMoney is a running total, so the last row alone tells whether absences brought this
        // run anything.
        if (r.rows.empty() || r.rows.back().awayMoney == 0) continue;
        const std::string file = quoted(rowsPath(fs::path(), r).string());
        const std::string colour = quoted(colourOf(r.strategy));
        // Column 3 is total_money and column 16 away_money. With 5,000,000 earned in total and
        // 3,000,000 of it away, the solid line is at 2 and the dashed one at 3.
        plots += (plots.empty() ? "" : ", \\\n     ") + file + " skip 1" + every +
                 " using ($1/60):(($3-$16)/1e6) with lines lw 2 lc rgb " + colour + " title " +
                 quoted(r.strategy + ": while playing") + ", \\\n     " + file + " skip 1" + every +
                 " using ($1/60):($16/1e6) with lines lw 2 dt 2 lc rgb " + colour + " title " +
                 quoted(r.strategy + ": while away");
    }
    s += plots.empty() ? "set yrange [0:1]\nset label 1 'no run went away' at graph 0.5, graph 0.5 "
                         "center\nplot NaN notitle\nunset label 1\n"
                       : "plot " + plots + "\n";
    return s + "set yrange [*:*]\nunset ylabel\n";
}

} // namespace

std::string chartScript(const std::vector<RunRecord>& runs, int minutes) {
    std::string s = "# Made by roadside-balance; run in this folder, gnuplot charts.gp draws them again.\n";
    s += "set datafile separator comma\nset encoding utf8\n";
    // Grows with the number of runs so that each row keeps its height: five runs give 260 + 350 =
    // 610.
    const int timelineHeight = 260 + 70 * static_cast<int>(runs.size());
    const std::string purchaseChart = purchases(runs, minutes);
    const std::string achievementChart = achievements(runs, minutes);
    // Absences earn far more than the minutes played: the runs that went
    // away have their own chart, so the others' money stays readable.
    std::vector<RunRecord> staying;
    for (const RunRecord& r : runs)
        if (r.rows.empty() || r.rows.back().awayMoney == 0) staying.push_back(r);
    // If every run earned money away, they are all drawn after all, since a plot command without a
    // series is an error.
    if (staying.empty()) staying = runs;
    for (const Terminal& t : kTerminals) {
        const std::string ext = std::string(".") + t.extension;
        s += t.set(1400, 1500) + "set output " + quoted("money-price" + ext) + "\n";
        s += moneyPrice(staying, minutes);
        s += t.set(1400, timelineHeight) + "set output " + quoted("purchases" + ext) + "\n";
        s += purchaseChart;
        s += t.set(1400, 1100) + "set output " + quoted("achievements" + ext) + "\n";
        s += achievementChart;
        s += t.set(1400, 700) + "set output " + quoted("away" + ext) + "\n";
        s += awayChart(runs, minutes);
        // An empty "set output" closes the last image so it is written out completely, and the
        // title is dropped because the money chart of the next terminal sets only a multiplot
        // title.
        s += "set output\nunset title\n";
    }
    return s;
}

bool gnuplotFound() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    std::size_t start = 0;
    // start may equal the length when PATH ends in a colon; the last entry sets end to the length,
    // so start then passes it and the loop ends. Empty entries are skipped by the end > start
    // test.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "gnuplot";
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string drawCharts(const std::vector<RunRecord>& runs, const fs::path& dir, int minutes) {
    if (runs.empty()) return "no runs to chart";
    const fs::path script = dir / "charts.gp";
    // Written before gnuplot is looked for, so the script is there to run by hand even when the
    // program is missing.
    if (auto e = writeFile(script, chartScript(runs, minutes)); !e.empty()) return e;
    if (!gnuplotFound()) return "gnuplot is not on the PATH (Debian: apt-get install gnuplot-nox)";
    // Started directly, without a shell, in the charts' folder: the script
    // names only the files there.
    std::string program = "gnuplot", file = "charts.gp";
    // argv takes pointers to writable characters, hence the two std::string variables, which must
    // outlive the spawn call. The null pointer marks the end of the list.
    char* argv[] = {program.data(), file.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder changes only in the child, so the working directory of this process stays as it
    // is.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno, so that value goes to
    // strerror.
    if (started != 0) return "cannot start gnuplot: " + std::string(std::strerror(started));
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only that case is retried.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return "lost track of gnuplot";
    // Covers both an end by signal and a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "gnuplot failed on " + script.string();
    return "";
}

} // namespace roadside::balance
