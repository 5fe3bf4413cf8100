// The rules of the time away as tables: what part of an absence counts,
// what the station earns in it, and the welcome-back texts.
#include "game/away/AwayRules.h"
#include "game/away/AwaySummary.h"
#include "game/away/AwayTraffic.h"

#include <gtest/gtest.h>

namespace roadside::away {
namespace {

constexpr std::int64_t kNow = 1'767'225'600; // 2026-01-01 00:00:00 UTC
constexpr std::int64_t kCap = 8 * 3600;

TEST(AwayAbsence, CountsFromAMinuteUpToTheCapAndNothingForClockFaults) {
    struct Row {
        const char* what;
        std::optional<std::string> lastSeen;
        std::int64_t seconds;
        bool capped;
        bool damaged;
    };
    const Row rows[] = {
        {"away 30 s", std::to_string(kNow - 30), 0, false, false},
        {"away 59 s", std::to_string(kNow - 59), 0, false, false},
        {"away 60 s", std::to_string(kNow - 60), 60, false, false},
        {"away 2 h", std::to_string(kNow - 7200), 7200, false, false},
        {"away 8 h", std::to_string(kNow - 28800), 28800, false, false},
        {"away 48 h", std::to_string(kNow - 172800), 28800, true, false},
        {"clock far ahead", "0", 28800, true, false},
        {"clock set back an hour", std::to_string(kNow + 3600), 0, false, false},
        {"the same second", std::to_string(kNow), 0, false, false},
        {"first start", std::nullopt, 0, false, false},
        {"damaged: words", std::string("yesterday"), 0, false, true},
        {"damaged: negative", std::string("-7200"), 0, false, true},
        {"damaged: decimals", std::string("1767218400.5"), 0, false, true},
        {"damaged: empty", std::string(""), 0, false, true},
        {"damaged: beyond 64 bits", std::string("99999999999999999999999"), 0, false, true},
    };
    for (const Row& r : rows) {
        const Absence a = absence(r.lastSeen, kNow, kCap);
        EXPECT_EQ(a.seconds, r.seconds) << r.what;
        EXPECT_EQ(a.capped, r.capped) << r.what;
        EXPECT_EQ(a.damaged, r.damaged) << r.what;
    }
}

TEST(AwayAbsence, ACapBelowAMinuteStillCountsAMinute) {
    EXPECT_EQ(absence(std::to_string(kNow - 600), kNow, 10).seconds, 60);
}

TEST(AwayEarn, CarsPayOneIntervalApartAfterTheirDriveInAndRefuel) {
    // First spawn at 10 s, one every 10 s, each pays 6 s after its spawn:
    // payments at 16, 26, 36, 46, 56 s within a minute.
    const Traffic t{10, 10, 6, 50};
    struct Row {
        double seconds, doubledFor;
        std::int64_t cars, money;
    };
    const Row rows[] = {
        {15.9, 0, 0, 0},   {16, 0, 1, 50},        {60, 0, 5, 250},          {60, 30, 5, 350},
        {60, 120, 5, 500}, {3600, 0, 359, 17950}, {28800, 0, 2879, 143950},
    };
    for (const Row& r : rows) {
        const Earnings e = earn(t, r.seconds, r.doubledFor);
        EXPECT_EQ(e.cars, r.cars) << r.seconds << " s, doubled for " << r.doubledFor;
        EXPECT_EQ(e.money, r.money) << r.seconds << " s, doubled for " << r.doubledFor;
    }
}

TEST(AwayEarn, CarsThatNeverReachThePumpEarnNothing) {
    EXPECT_EQ(earn(Traffic{10, 10, -1, 50}, 28800).cars, 0);
    EXPECT_EQ(earn(Traffic{0, 10, 6, 50}, 28800).money, 0);
}

TEST(AwayEarn, MoneyStopsAtTheLimitInsteadOfWrapping) {
    const Earnings e = earn(Traffic{1.0 / 60, 0, 0, 4e15}, 28800);
    EXPECT_EQ(e.money, std::numeric_limits<std::int64_t>::max());
}

TEST(AwayTraffic, ADefaultCarTakesItsDriveInAndThreeSecondsOfFuel) {
    // From x = -5 at 2 units a second to -1 (2 s), braking by 2 a second
    // to -0.1 (0.68 s), on at 0.63 to the pump (0.16 s), then 3 s of fuel.
    const double plain = travelSeconds(-5, 2, 0, 3, 0);
    EXPECT_NEAR(plain, 2.0 + 0.68 + 0.16 + 3.0, 2.0 / 60);
    // The speed bonus shortens the drive-in; dispenser upgrades the refuel.
    EXPECT_LT(travelSeconds(-5, 2, 3, 3, 0), plain - 1.0);
    EXPECT_NEAR(travelSeconds(-5, 2, 0, 3, 2), plain - 2.0, 1.0 / 60 + 1e-9);
    // A car with no speed never arrives.
    EXPECT_LT(travelSeconds(-5, 0, 0, 3, 0), 0);
}

TEST(AwayTraffic, MeanIntervalOfTheUniformDrawWithAFloor) {
    EXPECT_DOUBLE_EQ(meanAtLeast(10, 17, 0), 13.5);
    EXPECT_DOUBLE_EQ(meanAtLeast(17, 10, 0), 13.5);
    EXPECT_DOUBLE_EQ(meanAtLeast(10, 10, 0), 10);
    EXPECT_DOUBLE_EQ(meanAtLeast(-3, -1, 0.5), 0.5);
    // Uniform on [0, 2] with values below 1 raised to 1: 1/2 * 1 + 1/2 * 1.5.
    EXPECT_DOUBLE_EQ(meanAtLeast(0, 2, 1), 1.25);
}

TEST(AwaySummary, TellsTheTimeTheMoneyAndTheCars) {
    struct Row {
        std::int64_t seconds, money, cars;
        const char* text;
    };
    const Row rows[] = {
        {8040, 12300, 340, "While you were away (2 h 14 min): +12.3k, 340 cars"},
        {60, 50, 1, "While you were away (1 min): +50, 1 car"},
        {119, 0, 0, "While you were away (1 min): +0, 0 cars"},
        {7200, 999, 528, "While you were away (2 h): +999, 528 cars"},
        {28800, 2500000, 2131, "While you were away (8 h): +2.5m, 2131 cars"},
        {3599, 1000000000, 9, "While you were away (59 min): +1.0b, 9 cars"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(summaryText(r.seconds, r.money, r.cars), r.text);
    EXPECT_EQ(summaryLines(8040, 12300, 340), "While you were away (2 h 14 min):\n+12.3k, 340 cars");
    EXPECT_EQ(capText(28800), "At most 8 h are counted.");
}

} // namespace
} // namespace roadside::away
