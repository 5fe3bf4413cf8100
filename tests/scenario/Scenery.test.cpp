// The station building's seasons and levels and the street character of the
// shipped game, driven through the automation protocol.
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace roadside;
using nlohmann::json;

namespace {

// Starts protocol sessions with a fixed random seed, so that each run draws the same season and
// street action again. The tests move time on with frames or seconds requests and then read fields
// and sprite names back. Values set through the protocol show in the sprites only after a fixed
// step, so a step has to come between the two.
test::ProtocolSession seeded(std::uint64_t seed) {
    protocol::Options o;
    o.seed = seed;
    return test::ProtocolSession(o);
}

std::string sprite(test::ProtocolSession& s, const std::string& path) {
    return s.ok({{"op", "object"}, {"object", path}})["sprite"].get<std::string>();
}

} // namespace

TEST(SceneryScenario, SeasonsVaryWithTheSeedAndLevelsShowWithinOneFixedStep) {
    const char* names[] = {"", "winter", "spring", "summer", "autumn"};
    std::set<int> seasons;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        auto s = seeded(seed);
        s.ok({{"op", "frames"}, {"n", 2}});
        const int season = s.get("StationBuilding", "poraRoku").get<int>();
        ASSERT_GE(season, 1);
        ASSERT_LE(season, 4);
        seasons.insert(season);
        // The seasons still need all 24 seeds, so only the rest of the loop body is skipped.
        if (seed > 2) continue; // the level check needs only a couple of runs
        s.set("PriceUI", "myStationUp", 2);
        s.ok({{"op", "seconds"}, {"s", 0.02}}); // one fixed step
        EXPECT_EQ(sprite(s, "StationBuilding"), std::string("building_") + names[season] + "_2");
        // Only winter, season 1, has its own door pictures: it gives door_winter_left_2, and the
        // others share door_left_2.
        const std::string door = season == 1 ? "door_winter_" : "door_";
        EXPECT_EQ(sprite(s, "StationBuilding/DoorLeft"), door + "left_2");
        EXPECT_EQ(sprite(s, "StationBuilding/DoorRight"), door + "right_2");
    }
    EXPECT_EQ(seasons.size(), 4u) << "every season occurs over a couple of dozen starts";
}

TEST(SceneryScenario, StreetCharacterActsEveryTwentySecondsAndRestsAfterFiveFifteen) {
    auto s = seeded(3);
    s.ok({{"op", "seconds"}, {"s", 19.9}});
    EXPECT_EQ(s.get("Menel", "parameters", "Animator")["Menel"], 0) << "no action before frameRate seconds";
    // This brings the clock to 20.1 s, just past the action at 20 s.
    s.ok({{"op", "seconds"}, {"s", 0.2}});
    const int pick = s.get("Menel", "parameters", "Animator")["Menel"].get<int>();
    EXPECT_GE(pick, 1);
    EXPECT_LE(pick, 5);
    s.ok({{"op", "seconds"}, {"s", 5.0}});
    EXPECT_EQ(s.get("Menel", "parameters", "Animator")["Menel"], pick);
    // At 25.1 s the action still showed; 25.3 s is past its end at 25.15 s.
    s.ok({{"op", "seconds"}, {"s", 0.2}});
    EXPECT_EQ(s.get("Menel", "parameters", "Animator")["Menel"], 0) << "back to rest 5.15 s after the action";
}
