/*
 * Turns a run record into two CSV texts and writes them under names built from strategy and seed.
 * The rows file is also the charts' data source: the path comes from rowsPath on both sides, and
 * the charts address its columns by number, so moving a column here means changing the gnuplot
 * expressions too.
 */
#include "balance/Csv.h"

#include <cstdio>
#include <fstream>

namespace roadside::balance {

std::string rowsCsv(const RunRecord& run) {
    std::string out = "time_s,money,total_money,price,cars,dispensers,station_level,tap_bonus,car_bonus,"
                      "speed_bonus,purchases,spent,bonus_exp,bonus_money,achievements,away_money\n";
    char line[256];
    for (const Row& r : run.rows) {
        const Station& s = r.station;
        // Cents are padded to two digits, so 1 whole and 5 cents read 1.05, not 1.5. The overlay
        // flags become 0 or 1.
        std::snprintf(line, sizeof line, "%d,%lld,%lld,%d.%02d,%d,%d,%d,%d,%d,%d,%d,%lld,%d,%d,%d,%lld\n",
                      r.time_s, static_cast<long long>(s.money), static_cast<long long>(s.earned),
                      s.priceWhole, s.priceCents, s.cars, s.dispensers, s.stationLevel, s.tapBonus,
                      s.carBonus, s.speedBonus, r.purchases, static_cast<long long>(r.spent),
                      s.expOverlay ? 1 : 0, s.moneyOverlay ? 1 : 0, s.achievementCount(),
                      static_cast<long long>(r.awayMoney));
        out += line;
    }
    return out;
}

std::string eventsCsv(const RunRecord& run) {
    std::string out = "time_s,kind,what,group,price\n";
    char time[32];
    for (const Event& e : run.events) {
        std::snprintf(time, sizeof time, "%.3f", e.time_s);
        out += std::string(time) + "," + e.kind + "," + e.what + "," + e.group + "," +
               std::to_string(e.price) + "\n";
    }
    return out;
}

// Strategy "calm" with seed 7 gives calm-7.csv; writing the same pair again into one folder
// replaces the file.
std::filesystem::path rowsPath(const std::filesystem::path& dir, const RunRecord& run) {
    return dir / (run.strategy + "-" + std::to_string(run.seed) + ".csv");
}

std::filesystem::path eventsPath(const std::filesystem::path& dir, const RunRecord& run) {
    return dir / (run.strategy + "-" + std::to_string(run.seed) + "-events.csv");
}

std::string writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f << text;
    // Closing flushes the buffered text, so a full disk may only show here; the stream is
    // therefore tested once more afterwards.
    if (f) f.close();
    if (!f) return "cannot write " + path.string();
    return "";
}

std::string writeCsv(const std::filesystem::path& dir, const RunRecord& run) {
    // A failure on the rows file returns at once, and the events file is then not attempted.
    if (auto e = writeFile(rowsPath(dir, run), rowsCsv(run)); !e.empty()) return e;
    return writeFile(eventsPath(dir, run), eventsCsv(run));
}

} // namespace roadside::balance
