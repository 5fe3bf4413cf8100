// The street character's action timer, walks and turning.
#include "game/scenery/menelControl.h"
#include "platform/ui/Animator.h"
#include "support/TestGame.h"

#include <cmath>
#include <set>
#include <string>

using namespace roadside;

namespace {

// Places one character in an otherwise empty scene and drives it frame by frame, watching the
// animator's parameter, where 0 is rest and 1 to 5 are actions. Tests wait for the timer to fire,
// then run a set time and look at position, scale or parameter. Time limits are checked a few
// frames to either side.
constexpr float kDt = 1.0f / 64.0f;

struct Menel {
    test::TestGame game;
    menelControl* menel = nullptr;
    Animator* anim = nullptr;
    GameObject* obj = nullptr;
    // fields is spliced into the menelControl object as raw JSON, so it must be empty or begin
    // with a comma.
    explicit Menel(float x = 0, const std::string& fields = "") {
        game.load(R"({"objects":[{"name":"Menel","position":[)" + std::to_string(x) +
                  R"(,0.2,0],"scale":[3.2,3.2,1],
            "components":[{"type":"Animator"},{"type":"menelControl")" +
                  fields + "}]}]}");
        game.frames(1, kDt);
        obj = game.scene().find("Menel");
        menel = obj->get<menelControl>();
        anim = obj->get<Animator>();
    }
    int param() const { return anim->GetInteger("Menel"); }
    // Rounds to the nearest whole frame: 2.2 s is 140.8 frames and runs 141.
    void run(float seconds) { game.frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
    // Runs frames until the action timer fires; returns the game clock then.
    float untilAction() {
        // Call it at rest: with an action already playing it returns after one frame. The limit of
        // 100000 frames is about 1560 s.
        for (int i = 0; i < 100000; ++i) {
            game.frames(1, kDt);
            if (param() != 0) return game.engine.clock().time();
        }
        return -1;
    }
};

} // namespace

TEST(StreetCharacter, FirstActionComesAfterFrameRateAndRestsAgainAfterFiveFifteen) {
    Menel m;
    // next holds the time the first action is due, so taking off the 20 s period gives the moment
    // the timer started.
    const float start = m.menel->next - 20;
    const float acted = m.untilAction();
    EXPECT_NEAR(acted - start, 20, 2 * kDt) << "not at once";
    EXPECT_GE(m.menel->los, 1);
    EXPECT_LE(m.menel->los, 5);
    // This runs 327 frames, about 5.11 s, and the four that follow reach about 5.17 s, so the
    // return to rest at 5.15 s falls between the two checks.
    m.run(5.15f - 3 * kDt);
    EXPECT_NE(m.param(), 0);
    m.run(4 * kDt);
    EXPECT_EQ(m.param(), 0) << "back to rest 5.15 s later";
}

TEST(StreetCharacter, PicksAreOneToFiveAndOnlyWalksMove) {
    Menel m(0, R"(,"frameRate":10)");
    std::set<int> picks;
    for (int action = 0; action < 60; ++action) {
        m.untilAction();
        const int pick = m.param();
        picks.insert(pick);
        const float x0 = m.obj->localPosition.x;
        // Five seconds stay inside the 5.15 s action, so a walk covers its full 0.5 units in
        // either direction.
        m.run(5);
        const float moved = m.obj->localPosition.x - x0;
        if (pick == 3 || pick == 4)
            EXPECT_NEAR(std::fabs(moved), 5 * 0.1f, 0.01f) << "walks at 0.1 units/s";
        else
            EXPECT_EQ(moved, 0) << "action " << pick << " plays in place";
        m.run(1); // back to rest, well before the next action
    }
    EXPECT_EQ(picks, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(StreetCharacter, TurnsOnlyBeyondTheTurningPoints) {
    struct Case {
        float x;
        int kierunek0;
        float scaleX;
        int kierunek;
    };
    // The third and fifth cases do not turn. At -2 the scale starts and ends at 3.2 while kierunek
    // goes from 1 to 0, so turning sets the sign by side and does not just negate it.
    for (Case c : {Case{2, 0, -3.2f, 1}, Case{1.72f, 0, 3.2f, 0}, Case{-1.72f, 1, 3.2f, 1},
                   Case{-2, 1, 3.2f, 0}, Case{0, 1, 3.2f, 1}}) {
        Menel m(c.x, R"(,"kierunek":)" + std::to_string(c.kierunek0));
        m.untilAction();
        EXPECT_EQ(m.obj->localScale, (Vec3{c.scaleX, 3.2f, 1})) << "x " << c.x;
        EXPECT_EQ(m.menel->kierunek, c.kierunek) << "x " << c.x;
    }
}

TEST(StreetCharacter, ShortFrameRateLetsAnEarlierRoutineCutALaterActionShort) {
    Menel m(0, R"(,"frameRate":3)");
    m.untilAction(); // action A at ~3 s; its rest comes at ~8.15 s
    m.run(3.1f);     // action B at ~6 s
    EXPECT_NE(m.param(), 0);
    // The clock is now near 8.3 s, after A's rest but before the third action at about 9 s; B's
    // own rest would come only at about 11.15 s.
    m.run(2.2f); // past 8.15 s: A's routine sets rest during B
    EXPECT_EQ(m.param(), 0);
}
