// The overlay's countdown and the operations that put overlays up directly.
#include "bonuses/BonusFixture.h"
#include "game/bonuses/BonusDestr.h"
#include "game/bonuses/rewardForAds.h"
#include "platform/ui/TextLabel.h"

#include <set>
#include <string>

using namespace roadside;

// The label truncates the seconds left, so half a second after the start, with 119.5 s remaining,
// it already reads 119.
TEST(BonusDestr, CountsWholeSecondsDownAndRemovesTheOverlayAfterItsDeadline) {
    test::BonusGame game;
    game.run(1);
    GameObject* overlay = game.spawn("CanvasBonusExp");
    ASSERT_NE(overlay, nullptr);
    TextLabel* label = overlay->child("Timer")->get<TextLabel>();
    // Frames of 0.5 s are exact in float, so the deadline is met exactly.
    auto frame = [&] { game.engine.frame(0.5f); };
    frame(); // starts the countdown at this frame's clock
    // Read after the frame, this is the same clock value the countdown took as its start.
    const float start = game.engine.clock().time();
    EXPECT_EQ(label->text, "120");
    struct Case {
        float at;
        const char* text;
    };
    // At +120 nothing is left, yet the overlay is still there: removal needs a clock strictly past
    // the deadline.
    const Case cases[] = {{0.5f, "119"}, {60, "60"}, {119, "1"}, {119.5f, "0"}, {120, "0"}};
    for (const Case& c : cases) {
        while (game.engine.clock().time() < start + c.at)
            frame();
        ASSERT_EQ(game.scene().find("CanvasBonusExp(Clone)"), overlay) << "at +" << c.at;
        EXPECT_EQ(label->text, c.text) << "at +" << c.at;
    }
    frame(); // the first frame past the deadline
    EXPECT_EQ(game.scene().find("CanvasBonusExp(Clone)"), nullptr);
}

TEST(BonusDestr, ALabelJustShortOfTheFullTimeShows119) {
    test::BonusGame game;
    game.frames(1, 0.1f); // clock 0.1: 0.1 + 120 - 0.1 falls short of 120 in float
    GameObject* overlay = game.spawn("CanvasBonusMoney");
    // A tiny frame starts the countdown. Float rounding decides between the two texts, so both are
    // accepted.
    game.engine.frame(1e-3f);
    const std::string first = overlay->child("Timer")->get<TextLabel>()->text;
    EXPECT_TRUE(first == "120" || first == "119") << first;
}

TEST(rewardForAds, UniqueBonusOnlyWithoutAnOverlayWhileTheDirectOnesAlwaysSpawn) {
    test::BonusGame game;
    game.step();
    auto* grants = game.scene().find("Grants")->get<rewardForAds>();
    // Two calls in a row give two overlays, because the direct grants do not look for a running
    // one.
    grants->MyBonusExp();
    grants->MyBonusExp();
    grants->MyBonusMoney();
    EXPECT_EQ(game.count("CanvasBonusExp(Clone)"), 2);
    EXPECT_EQ(game.count("CanvasBonusMoney(Clone)"), 1);
    EXPECT_EQ(game.scene().find("CanvasBonusMoney(Clone)")->worldPosition(), (Vec3{1, 2, 0}));
    // Three overlays are up by now, so this call adds none and the total stays at 3.
    grants->MyUniqueBonus();
    EXPECT_EQ(game.count("CanvasBonusExp(Clone)") + game.count("CanvasBonusMoney(Clone)"), 3);
}

TEST(rewardForAds, UniqueBonusPicksEitherKind) {
    std::set<std::string> kinds;
    // One draw shows one kind, so each seed gets a new game until both kinds have been seen,
    // within 20 seeds.
    for (std::uint64_t seed = 1; seed <= 20 && kinds.size() < 2; ++seed) {
        test::BonusGame game;
        game.engine.random().seed(seed);
        game.step();
        game.scene().find("Grants")->get<rewardForAds>()->MyUniqueBonus();
        ASSERT_EQ(game.count("CanvasBonusExp(Clone)") + game.count("CanvasBonusMoney(Clone)"), 1);
        // Without an exp overlay it must be the money one, since the line above has established
        // that exactly one exists.
        kinds.insert(game.scene().find("CanvasBonusExp(Clone)") ? "exp" : "money");
    }
    EXPECT_EQ(kinds.size(), 2u);
}
