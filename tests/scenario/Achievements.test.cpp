// Achievements, sign-in and the leaderboard on the game's own scene, through
// the protocol, with the local game-services client.
#include "game/services/AchievementTable.h"
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace roadside;
using nlohmann::json;

namespace {

// Plays the game through a protocol session and compares what the services report, store, log and
// display. A test sets scene values or triggers operations, advances time with frames or seconds,
// then reads the outcome. That middle step matters because sign-in, reports and score results
// arrive on later frames, while some effects, such as a stored flag, are checked sooner.
struct Game {
    test::ProtocolSession s;
    Game() = default;
    explicit Game(test::ProtocolSession session) : s(std::move(session)) {}

    json services(const char* action) { return s.ok({{"op", "services"}, {"action", action}}); }
    void frames(int n) { s.ok({{"op", "frames"}, {"n", n}}); }
    void seconds(float t) { s.ok({{"op", "seconds"}, {"s", t}}); }
    // Indexes of the achievements reported this run, in report order.
    std::vector<int> reported() {
        std::vector<int> out;
        // Held in a named variable because the loop below walks a reference into it; looping
        // directly over a member of the returned temporary could leave that reference dangling.
        const json state = services("state");
        for (const json& r : state["reports"])
            for (int i = 0; i < kAchievementCount; ++i)
                if (r["id"] == kAchievements[static_cast<std::size_t>(i)].id) out.push_back(i);
        return out;
    }
    std::string status() { return s.get("Services/Status", "text"); }
    std::vector<std::string> log() { return s.ok({{"op", "log"}})["lines"]; }
    // Flags are numbered from 0 like the table, and the key has to be spelled exactly as the game
    // stores it. An earned flag reads 1.
    json flag(int i) { return s.ok({{"op", "store"}, {"key", "Achivment" + std::to_string(i)}})["value"]; }
};

} // namespace

TEST(Achievements, ANewGameEarnsNothingUntilTheTenthPaidCar) {
    Game g;
    g.seconds(1);
    EXPECT_EQ(g.status(), "Successfully Authenticated");
    EXPECT_TRUE(g.reported().empty());
    // One car short of the threshold, so the next payment is what earns the achievement.
    g.s.set("PriceUI", "totalCars", 9);
    g.frames(2);
    EXPECT_TRUE(g.reported().empty());
    // Wait for the next car to pay.
    for (int i = 0; i < 60 * 60 && g.s.get("PriceUI", "totalCars") == 9; ++i)
        g.frames(1);
    // The wait moves one frame at a time and gives up after 3600. Stopping on the very frame of
    // the payment is what lets the next check see the flag before another frame runs.
    ASSERT_EQ(g.s.get("PriceUI", "totalCars"), 10);
    EXPECT_EQ(g.flag(0), 1) << "earned in the frame the car paid";
    g.frames(1); // the client answers at the next frame start
    EXPECT_EQ(g.reported(), std::vector<int>{0});
}

TEST(Achievements, TenThousandCarsAtOnceReportTheWholeLadderInOrder) {
    Game g;
    g.frames(2);
    g.s.set("PriceUI", "totalCars", 10000);
    g.frames(2);
    // One jump passes six thresholds, and each is expected exactly once, lowest index first.
    EXPECT_EQ(g.reported(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Achievements, FlagsSurviveTheWipeAndAreReportedAgainAtEveryStart) {
    Game g;
    g.frames(2);
    g.s.set("PriceUI", "priceGas", 6);
    g.frames(2);
    EXPECT_EQ(g.reported(), (std::vector<int>{6, 7}));
    g.s.ok({{"op", "click"}, {"object", "ButtonReset"}});
    g.s.ok({{"op", "click"}, {"object", "ButtonReset"}});
    g.frames(2);
    EXPECT_EQ(g.s.get("PriceUI", "priceGas"), 1) << "the game was wiped";
    EXPECT_EQ(g.flag(6), 1);
    EXPECT_EQ(g.flag(7), 1);

    // The wipe left the price at 1, so reports in the new session can only come from the stored
    // flags, not from the price reaching a threshold again.
    Game later(g.s.restart());
    later.frames(2);
    EXPECT_EQ(later.reported(), (std::vector<int>{6, 7})) << "reported again, threshold or not";
    // An earned medal is opaque white every frame.
    later.s.set("Services/Achievements/Achievement7", "color", json{0.2, 0.2, 0.2, 1});
    later.frames(1);
    EXPECT_EQ(later.s.get("Services/Achievements/Achievement7", "color"), (json{1.0, 1.0, 1.0, 1.0}));
    // Medal objects are numbered from 0 too: Achievement7 is index 7, earned above, while
    // Achievement8 is index 8 and was not.
    EXPECT_NE(later.s.get("Services/Achievements/Achievement8", "color"), (json{1.0, 1.0, 1.0, 1.0}));
}

TEST(Achievements, StatusLineShowsEachOutcome) {
    Game g;
    // Has to be set before the first frames run, as sign-in is attempted during them.
    g.services("fail-next-sign-in");
    g.frames(2);
    EXPECT_EQ(g.status(), "Failed to Authenticate");
    g.s.ok({{"op", "call"}, {"object", "Services"}, {"operation", "ShowAchievements"}});
    EXPECT_EQ(g.status(), "Achievements Loading");
    g.s.ok({{"op", "call"}, {"object", "Services"}, {"operation", "SaveResult"}});
    g.frames(1);
    EXPECT_EQ(g.status(), "Achievements Loading") << "not signed in: the score was not stored";
    // The score is logged even when signed out; 1 is the whole price of a new game.
    EXPECT_EQ(g.log(), std::vector<std::string>{"1"});

    // A fresh session with a normal sign-in, so the same SaveResult call now changes the status.
    Game online;
    online.frames(2);
    online.s.ok({{"op", "call"}, {"object", "Services"}, {"operation", "SaveResult"}});
    online.frames(1);
    EXPECT_EQ(online.status(), "Successfully Save");
}

TEST(Achievements, ScoreIsTheSavedWholePrice) {
    // Cents are dropped, not rounded: 12 and 99 gives 12. The second price, 16777217, needs 25
    // bits, one more than a float's significand holds, so it becomes 16777216, showing that the
    // score passes through a float.
    const std::pair<std::pair<int, int>, std::string> cases[] = {{{12, 99}, "12"},
                                                                 {{(1 << 24) + 1, 0}, "16777216"}};
    for (auto [price, logged] : cases) {
        Game g;
        g.frames(1);
        g.s.set("PriceUI", "priceGas", price.first);
        g.s.set("PriceUI", "priceGasCent", price.second);
        g.frames(2); // a fixed step saves, the next frame scores
        // The result is ignored; reading here keeps earlier lines apart from the two scores
        // expected below.
        g.log();
        g.s.ok({{"op", "call"}, {"object", "Services"}, {"operation", "ShowLeaderboard"}});
        g.s.ok({{"op", "call"}, {"object", "Services"}, {"operation", "ShowLeaderboard"}});
        g.frames(1);
        EXPECT_EQ(g.log(), (std::vector<std::string>{logged, logged}));
        json posts = g.services("state")["posts"];
        // Showing the leaderboard posts the score on each call, even when it is unchanged. The
        // assertion also guards the access to posts[1].
        ASSERT_EQ(posts.size(), 2u);
        // Comparing the dumped text also checks the number's type: a floating-point 12 would print
        // as 12.0.
        EXPECT_EQ(posts[1]["score"].dump(), logged);
        EXPECT_EQ(g.services("state")["screen"], "leaderboard");
    }
}
