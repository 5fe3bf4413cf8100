// The balance lab plays the real game through taps: short games, a few
// minutes of game time each.
#include "balance/AwayCheck.h"
#include "balance/BalanceRun.h"
#include "balance/Charts.h"
#include "balance/Csv.h"
#include "balance/Strategy.h"
#include "platform/MemoryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace roadside::balance {
namespace {

// EXPECT does not stop the test, and a reference has to refer to something, so an unknown name is
// reported and the first strategy stands in for it.
const Strategy& strategy(const char* name) {
    const Strategy* s = findStrategy(name);
    EXPECT_NE(s, nullptr) << name;
    return s ? *s : strategies().front();
}

// One row per second, with second 0 included: 2 minutes give 2 * 60 + 1 = 121 rows. A short run is
// reported here, before the tests compare rows.
RunRecord play(const char* name, std::uint64_t seed, int minutes) {
    RunRecord run = playGame(strategy(name), seed, minutes);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.rows.size(), static_cast<std::size_t>(minutes * 60 + 1));
    return run;
}

// What one car pays at a price: 50 litres, the cents part truncated.
std::int64_t payment(const Station& s) {
    // At a price of 1 whole and 3 cents this is 50 + 150 / 100 = 51, since the integer division
    // drops the half.
    return 50 * s.priceWhole + 50 * s.priceCents / 100;
}

// Compares whole games as CSV text, so a difference in any written column or event shows up.
TEST(BalanceLab, AGameIsRepeatableFromItsSeed) {
    const RunRecord a = play("cheapest", 7, 2);
    const RunRecord b = play("cheapest", 7, 2);
    EXPECT_EQ(rowsCsv(a), rowsCsv(b));
    EXPECT_EQ(eventsCsv(a), eventsCsv(b));
    // rfind from position 0 matches only at the start, so this fixes the names and order of the
    // first columns.
    EXPECT_EQ(rowsCsv(a).rfind("time_s,money,total_money,price,cars,dispensers,station_level,", 0), 0u);
    // The seed reaches the game: cars come at other moments.
    EXPECT_NE(rowsCsv(a), rowsCsv(play("cheapest", 8, 2)));
}

TEST(BalanceLab, APlayerWhoNeverBuysEarnsOnlyFromCarsAtTheStartingPump) {
    for (const char* name : {"idle", "tapper"}) {
        SCOPED_TRACE(name);
        const RunRecord run = play(name, 3, 2);
        for (const Event& e : run.events)
            EXPECT_NE(e.kind, "purchase") << e.what;
        // The strategy's own tap rate makes one price formula serve both players.
        const int taps = strategy(name).tapsPerSecond;
        for (std::size_t i = 0; i < run.rows.size(); ++i) {
            const Station& s = run.rows[i].station;
            SCOPED_TRACE("second " + std::to_string(run.rows[i].time_s));
            // With nothing bought, money in hand and money earned so far have to be the same in
            // each row.
            EXPECT_EQ(s.money, s.earned);
            EXPECT_EQ(run.rows[i].spent, 0);
            EXPECT_EQ(s.dispensers, 1);
            EXPECT_EQ(s.stationLevel, 1);
            EXPECT_EQ(s.tapBonus + s.carBonus + s.speedBonus, 0);
            EXPECT_FALSE(s.expOverlay || s.moneyOverlay);
            // Every tap lands on the price board: a cent each.
            EXPECT_EQ(s.priceWhole * 100 + s.priceCents, 100 + taps * run.rows[i].time_s);
            if (i == 0) continue;
            // The money rises only when cars pay, by what they pay at the price of that second.
            const Station& before = run.rows[i - 1].station;
            // Cars and money gained within this one second, from the difference of two
            // neighbouring rows.
            const std::int64_t cars = s.cars - before.cars;
            const std::int64_t gained = s.money - before.money;
            // The price can rise within the second, so the gain lies between the old and the new
            // price. Two cars while it goes from 1.02 to 1.04 pay between 2 * 51 = 102 and 2 * 52
            // = 104.
            EXPECT_GE(gained, cars * payment(before));
            EXPECT_LE(gained, cars * payment(s));
        }
        // Without cars the bounds above would hold at 0 each second and show nothing.
        EXPECT_GT(run.rows.back().station.cars, 5);
    }
}

// Follows the purchases in the event list and checks that the station and the money agree with
// them.
TEST(BalanceLab, PurchasesMadeByTapsShowInTheStation) {
    const RunRecord run = play("pumps-first", 5, 3);
    int dispensers = 0;
    std::int64_t spent = 0;
    for (const Event& e : run.events) {
        if (e.kind != "purchase") continue;
        EXPECT_EQ(e.what, "dispenser");
        spent += e.price;
        // Counted before the price check, so the first purchase shifts 500 by one.
        ++dispensers;
        EXPECT_EQ(e.price, 500 << dispensers); // 1000 for the second, 2000 for the third
    }
    // Without a purchase the loop would have checked nothing, so the test must not pass in that
    // case.
    ASSERT_GE(dispensers, 1) << "three minutes of taps pay for a second dispenser";
    // The station starts with one dispenser that is not in the purchase list.
    EXPECT_EQ(run.rows.back().station.dispensers, 1 + dispensers);
    EXPECT_EQ(run.rows.back().spent, spent);
    for (const Row& r : run.rows)
        EXPECT_EQ(r.station.money, r.station.earned - r.spent) << "second " << r.time_s;
}

// Plays two short games, draws their charts and checks each one in both formats by its content,
// not just by its existence.
TEST(BalanceLab, ChartsAreWrittenAsPngAndSvg) {
    if (!gnuplotFound())
        GTEST_SKIP() << "gnuplot is not on the PATH (Debian: gnuplot-nox); no charts to check";
    test::TempDir dir("roadside-balance");
    std::vector<RunRecord> runs{play("idle", 1, 2), play("cheapest", 1, 2)};
    // writeCsv and drawCharts return an error text, so empty means success and a failure shows its
    // reason in the test output.
    for (const RunRecord& r : runs)
        ASSERT_EQ(writeCsv(dir.path, r), "");
    ASSERT_EQ(drawCharts(runs, dir.path, 2), "");
    for (const char* chart : kChartNames) {
        SCOPED_TRACE(chart);
        const std::string png = test::readBytes(dir.path / (std::string(chart) + ".png"));
        const std::string svg = test::readBytes(dir.path / (std::string(chart) + ".svg"));
        EXPECT_GT(png.size(), 5000u);
        // The eight bytes every PNG file starts with.
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        // The axis label has to be in the SVG as readable text, not drawn as outlines.
        EXPECT_NE(svg.find("game time (minutes)"), std::string::npos);
    }
}

TEST(BalanceLab, SessionsPlayTenMinutesThenAreAwayFourHoursAndPlayOn) {
    const RunRecord run = play("sessions", 1, 11);
    std::vector<Event> aways;
    for (const Event& e : run.events)
        if (e.kind == "away") aways.push_back(e);
    ASSERT_EQ(aways.size(), 1u);
    EXPECT_EQ(aways[0].what, "14400 s");
    EXPECT_GT(aways[0].price, 0);
    const Row& before = run.rows[600];
    const Row& after = run.rows[601];
    EXPECT_EQ(before.awayMoney, 0);
    EXPECT_EQ(after.awayMoney, aways[0].price);
    EXPECT_GE(after.station.earned, before.station.earned + aways[0].price);
    // The welcome-back summary is closed and the taps go on raising the price.
    EXPECT_GT(run.rows.back().station.price(), after.station.price() + 1);
}

TEST(BalanceLab, TheTimeAwayEarnsWhatTheSameTimePlayedEarns) {
    // With the whole car bonus a car comes every 10 s, so play has no luck
    // in it: the absence must match it to the car. The speed bonus and the
    // dispenser upgrades shorten the drive-in and the refuel.
    RunRecord run;
    run.strategy = "bought-out traffic";
    run.save = std::make_shared<MemoryStore>();
    for (const char* key : {"myjnia", "restaurant", "beer", "turbo", "grocery"})
        run.save->setInt(key, 2);
    run.save->setInt("myBeerUp", 10);
    run.save->setInt("myDistUp", 3);
    run.save->setInt("totalPrice", 12);
    run.save->setInt("totalPriceCent", 34);
    std::vector<AwayComparison> rows;
    const int minutes[] = {5, 20};
    ASSERT_EQ(compareAway(run, 1, minutes, rows), "");
    ASSERT_EQ(rows.size(), 2u);
    for (const AwayComparison& r : rows) {
        SCOPED_TRACE(awayCheckCsv(rows));
        // 50 litres at 12.34 pay 617.
        EXPECT_EQ(r.played.money, r.played.cars * 617);
        EXPECT_EQ(r.played.earned, r.played.money);
        EXPECT_EQ(r.away.earned, r.away.money);
        EXPECT_LE(std::abs(r.away.cars - r.played.cars), 1);
        EXPECT_EQ(r.away.money, r.away.cars * 617);
    }
    EXPECT_EQ(rows[1].played.cars, 119);
}

} // namespace
} // namespace roadside::balance
