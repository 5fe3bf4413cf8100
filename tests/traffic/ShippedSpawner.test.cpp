// The car spawner of the game's own scene: where it stands, what it sends,
// and the gaps between cars a player waits through, in a new game and with
// the car businesses bought.
#include "support/ShippedScene.h"

#include <set>
#include <string>
#include <vector>

using namespace roadside;

namespace {

// Spawn times of the cars of the scene over `seconds` of game clock, in
// frames of 1/20 s.
std::vector<float> carArrivals(test::ShippedScene& s, float seconds) {
    std::set<std::uint64_t> seen;
    std::vector<float> at;
    const std::set<std::string> cars{"CarHatch(Clone)", "CarPickup(Clone)", "CarVan(Clone)"};
    while (s.engine.clock().time() < seconds) {
        s.engine.frame(0.05f);
        for (auto& o : s.scene().objects())
            if (cars.count(o->name()) && seen.insert(o->id()).second) at.push_back(s.engine.clock().time());
    }
    return at;
}

} // namespace

TEST(ShippedSpawner, StandsLeftOfThePumpAndSendsTheThreeCars) {
    test::ShippedScene s;
    GameObject* spawner = s.carrierOf("generator");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->name(), "CarSpawner");
    EXPECT_EQ(spawner->worldPosition().x, -5);
    EXPECT_FLOAT_EQ(spawner->worldPosition().y, 0.9f);
    EXPECT_EQ(s.field("generator", "minTime"), 10);
    EXPECT_EQ(s.field("generator", "maxTime"), 17);
    EXPECT_EQ(s.field("generator", "autoObiekt"),
              nlohmann::json::parse(R"(["CarHatch","CarPickup","CarVan"])"));
}

TEST(ShippedSpawner, CarsComeEveryTenToSeventeenSecondsLessWithTheCarBusinesses) {
    struct Row {
        const char* bought;
        std::vector<std::pair<const char*, std::int32_t>> store;
        float longestGap; // the spawner's maxTime
    };
    // clang-format off
    const std::vector<Row> rows{
        {"nothing",                       {},                                                    17},
        {"car wash, restaurant, beer",    {{"myjnia", 1}, {"restaurant", 1}, {"beer", 1}},      14},
        {"the three in Gold, 9 upgrades", {{"myjnia", 2}, {"restaurant", 2}, {"beer", 2},
                                           {"myBeerUp", 9}, {"myMyjniaUp", 5}},                 11},
        {"the three in Gold, 10 upgrades",{{"myjnia", 2}, {"restaurant", 2}, {"beer", 2},
                                           {"myBeerUp", 10}},                                   10},
        {"toilet, garage, fries (taps)",  {{"toilet", 2}, {"garage", 2}, {"fries", 2}},         17},
    };
    // clang-format on
    for (const Row& r : rows) {
        test::ShippedScene s(false);
        for (const auto& [key, value] : r.store)
            s.store.setInt(key, value);
        s.load();
        const std::vector<float> at = carArrivals(s, 150);
        EXPECT_FLOAT_EQ(s.field("generator", "maxTime").get<float>(), r.longestGap) << r.bought;
        ASSERT_GE(at.size(), 8u) << r.bought;
        // The first wait is drawn at the start, before the businesses
        // shorten it: up to 17 s in every game.
        EXPECT_GE(at[0], 10 - 0.06f) << r.bought;
        EXPECT_LE(at[0], 17 + 0.06f) << r.bought;
        for (std::size_t i = 1; i < at.size(); ++i) {
            EXPECT_GE(at[i] - at[i - 1], 10 - 0.06f) << r.bought << ", car at " << at[i];
            EXPECT_LE(at[i] - at[i - 1], r.longestGap + 0.06f) << r.bought << ", car at " << at[i];
        }
    }
}
