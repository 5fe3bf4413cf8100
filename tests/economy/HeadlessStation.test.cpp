// The station played through the automation protocol on the game's own
// scene: taps raise the price, cars pay, a dispenser is bought, the game
// survives a restart, and the reset button wipes it.
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <string>

using namespace roadside;
using nlohmann::json;

namespace {

// Reads what the player would see, as the label's text and not the field behind it.
std::string text(test::ProtocolSession& s, const std::string& object) {
    return s.ok({{"op", "object"}, {"object", object}})["text"].get<std::string>();
}

// Reads the saved value, which trails the live field until the next save. Numbers come back as
// JSON integers, but money comes back as text.
json stored(test::ProtocolSession& s, const std::string& key) {
    return s.ok({{"op", "store"}, {"key", key}})["value"];
}

} // namespace

TEST(HeadlessStation, TapsCarsAndADispenserPlayTheLoopAndARestartShowsTheSameGame) {
    test::ProtocolSession s;
    ASSERT_EQ(s.startError(), "");
    s.ok({{"op", "frames"}, {"n", 2}});
    // Each tap adds one cent while no bonus is owned, so a hundred of them lift the price from
    // 1.00 to 2.00.
    for (int i = 0; i < 100; ++i)
        s.ok({{"op", "tap"}, {"x", 540}, {"y", 1500}});
    EXPECT_EQ(text(s, "PriceUI"), " 2.00");

    s.ok({{"op", "seconds"}, {"s", 60}});
    // How many cars come by in a minute is not fixed, so the test sets a lower bound and derives
    // the other figures from the count it reads.
    const int cars = s.get("PriceUI", "totalCars").get<int>();
    EXPECT_GE(cars, 3);
    EXPECT_EQ(s.get("PriceUI", "myMoney").get<long long>(), 100LL * cars);
    EXPECT_EQ(text(s, "Stats/TotalCars"), "TOTAL CARS  " + std::to_string(cars));

    // The purchase takes 1000 of this and leaves 500, and the button then shows 2000 as its next
    // price.
    s.set("PriceUI", "myMoney", 1500);
    s.ok({{"op", "frames"}, {"n", 1}});
    s.ok({{"op", "click"}, {"object", "ButtonDystrybutor"}});
    s.ok({{"op", "frames"}, {"n", 2}});
    // The station begins with one dispenser, so the bought one is the second and has index 1.
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", "Dystrybutor(Clone)"}})["value"], 2);
    auto second = s.ok({{"op", "object"}, {"object", "Dystrybutor(Clone)"}, {"index", 1}});
    EXPECT_NEAR(second["position"][1].get<double>(), -2.4, 1e-5);
    EXPECT_EQ(text(s, "ButtonDystrybutor/DistrPrice"), " 2000");
    EXPECT_EQ(text(s, "StatsDistrybutors"), "DISTRYBUTORS  2");
    EXPECT_EQ(text(s, "MoneyUI"), " 500");
    // These read the store and not the scene, so they show that the purchase was saved before the
    // restart.
    EXPECT_EQ(stored(s, "totalDistributors"), 2);
    EXPECT_EQ(stored(s, "myMoneyString"), "500");
    EXPECT_EQ(stored(s, "totalPrice"), 2);

    // The new session plays on from the saved game. The dispenser count matters most here, since
    // the row has to rebuild its objects from a stored number.
    test::ProtocolSession again = s.restart();
    again.ok({{"op", "frames"}, {"n", 2}});
    EXPECT_EQ(text(again, "PriceUI"), " 2.00");
    EXPECT_EQ(text(again, "MoneyUI"), " 500");
    EXPECT_EQ(again.ok({{"op", "count"}, {"object", "Dystrybutor(Clone)"}})["value"], 2);
    EXPECT_EQ(again.get("PriceUI", "totalCars"), cars);
}

TEST(HeadlessStation, ResetButtonFallsBackAfterThreeSecondsOrWipesOnASecondClick) {
    test::ProtocolSession s;
    ASSERT_EQ(s.startError(), "");
    s.set("PriceUI", "priceGas", 9);
    s.set("PriceUI", "myGarage", 2);
    s.set("PriceUI", "myMoney", 123456);
    s.ok({{"op", "frames"}, {"n", 2}});
    // Shows that the changed value had reached the store, without which the zero after the wipe
    // would prove nothing.
    EXPECT_EQ(stored(s, "garage"), 2);

    s.ok({{"op", "click"}, {"object", "ButtonReset"}});
    EXPECT_EQ(s.get("ButtonReset", "guzikStan"), 1);
    // Just over the three seconds, so the armed button is back at 0 and the next click counts as a
    // first one.
    s.ok({{"op", "seconds"}, {"s", 3.1}});
    EXPECT_EQ(s.get("ButtonReset", "guzikStan"), 0);
    EXPECT_EQ(s.engine().reloads(), 0);

    s.ok({{"op", "click"}, {"object", "ButtonReset"}});
    // One second is inside the window, so the click that follows confirms the wipe.
    s.ok({{"op", "seconds"}, {"s", 1}});
    s.ok({{"op", "click"}, {"object", "ButtonReset"}});
    s.ok({{"op", "frames"}, {"n", 5}});
    EXPECT_EQ(s.engine().reloads(), 1);
    EXPECT_EQ(text(s, "PriceUI"), " 1.00");
    EXPECT_EQ(s.get("PriceUI", "myGarage"), 0);
    EXPECT_EQ(text(s, "MoneyUI"), " 0");
    EXPECT_EQ(stored(s, "garage"), 0);
    // The wiped price is 1 and not 0: a wipe writes each key's starting value.
    EXPECT_EQ(stored(s, "totalPrice"), 1);
    EXPECT_EQ(stored(s, "myMoneyString"), "0");
}

TEST(HeadlessStation, RewardGrantBringsUpOneOfTheTwoOverlays) {
    test::ProtocolSession s;
    ASSERT_EQ(s.startError(), "");
    // Raises the flag that closing a rewarded video would raise, so the grant is tested without
    // any ad.
    s.set("PriceUI", "adRewardedTest", true);
    s.ok({{"op", "frames"}, {"n", 2}});
    const int exp = s.ok({{"op", "count"}, {"object", "CanvasBonusExp(Clone)"}})["value"].get<int>();
    const int money = s.ok({{"op", "count"}, {"object", "CanvasBonusMoney(Clone)"}})["value"].get<int>();
    EXPECT_EQ(exp + money, 1);
    // The station clears the flag when it handles the grant, so one reward cannot pay out twice.
    EXPECT_EQ(s.get("PriceUI", "adRewardedTest"), false);
}
