// The five-screen camera: drags, bands, easing, swipes, scroll bounds, the
// return climb and the rewarded-offer spawn, on a fixture camera.
#include "game/navigation/swipTouch.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "support/TestGame.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace roadside;

namespace {

// Drives the camera's swipTouch component through a real scene, feeding queued touch input frame
// by frame and reading back position, screen index, scroll speed and log. The Nav fixture loads a
// small scene, and its touch helpers each queue one event and run one frame, so time advances with
// the input. Releasing a drag picks a screen from the view's x and eases onto that screen's rest
// x. A longer vertical move is also judged as a swipe that scrolls y between 0 and yMax. Tests
// build a new Nav per case, so no speed, position or log line carries over.
constexpr float kDt = 1.0f / 64.0f; // exact in binary, so hold times add up exactly

struct Nav {
    test::TestGame game;
    // Both pointers are looked up by load() and point into the scene that game holds, so they are
    // unusable before load() has run.
    swipTouch* swip = nullptr;
    GameObject* cam = nullptr;

    // extraFields is spliced into the swipTouch component and must start with a comma, as in
    // ,"yMax":-3.7. extraObjects goes after the camera in the object list and needs a leading
    // comma too.
    void load(const std::string& extraFields = "", const std::string& extraObjects = "") {
        game.engine.log().setEcho(false);
        game.load(R"({"templates":{"CanvasRewarded":{"components":[]}},"objects":[
            {"name":"Hint","components":[{"type":"Animator"}]},
            {"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera"},
              {"type":"swipTouch","pulpitX1":-12,"pulpitX2":-6,"pulpitX3":0,"pulpitX4":6,"pulpitX5":12,
               "sceneWidth":6,"animator":"Hint","m_ButtonRewarded":"CanvasRewarded")" +
                  extraFields + "}]}" + extraObjects + "]}");
        cam = game.scene().find("Main Camera");
        swip = cam->get<swipTouch>();
        // The screen size is set before the first frame because the camera's view size is worked
        // out from it.
        screen({1080, 1920});
        game.frames(1, kDt);
    }
    void screen(Vec2 s) { game.engine.input().setScreenSize(s); }
    // Rounds to the nearest whole frame: 0.3 s is 19.2 frames and runs 19, while 0.2 s is 12.8 and
    // runs 13. Hold times near a limit have to be reckoned in these frames.
    void run(float seconds) { game.frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
    // The queued press is consumed by the frame run here, so the press itself already adds 1/64 s
    // to the hold.
    void down(Vec2 p) {
        game.engine.input().queueDown(p);
        game.frames(1, kDt);
    }
    void move(Vec2 p) {
        game.engine.input().queueMove(p);
        game.frames(1, kDt);
    }
    void up(Vec2 p) {
        game.engine.input().queueUp(p);
        game.frames(1, kDt);
    }
    // Press, hold `hold` seconds, move to `to`, release there.
    void gesture(Vec2 from, Vec2 to, float hold) {
        // Press, move and release take a frame each on top of the hold, so a hold of 0.3 s lasts
        // 22 frames in all, about 0.34 s.
        down(from);
        run(hold);
        move(to);
        up(to);
    }
    float x() const { return cam->localPosition.x; }
    float y() const { return cam->localPosition.y; }
    std::vector<std::string> logLines() { return game.engine.log().drain(); }
    // Looks for a whole line equal to s, not for a part of one.
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

} // namespace

TEST(ScreenNavigation, DragOfHalfAWideScreenLeftSettlesOnScreenFourAtEitherAspect) {
    for (Vec2 size : {Vec2{1080, 1920}, Vec2{1536, 2048}}) {
        Nav n;
        n.load();
        n.screen(size);
        // The whole-pixel middle of the screen, 540 or 768. Dragging 540 px left from there stays
        // on screen at both sizes and moves the view by the same 5.4 units, inside screen 4's band
        // from 3 to 9.
        const float midX = static_cast<float>(static_cast<int>(size.x) / 2);
        n.down({midX, 900});
        n.run(0.3f);
        n.move({midX - 540, 900});
        EXPECT_FLOAT_EQ(n.x(), 5.4f) << "the view follows the finger at 0.01 units per pixel";
        EXPECT_EQ(n.swip->pulpitEkran, 3) << "the index does not change while held";
        n.up({midX - 540, 900});
        n.run(3);
        EXPECT_EQ(n.swip->pulpitEkran, 4);
        EXPECT_EQ(n.x(), 6.0f);
        // Half the view's height: 6 / 1080 * 0.5 * 1920 is about 5.33, and 6 / 1536 * 0.5 * 2048
        // is 4.
        EXPECT_FLOAT_EQ(n.cam->get<Camera>()->orthographicSize, 6.0f / size.x * 0.5f * size.y)
            << "the view is sceneWidth units wide";
    }
}

TEST(ScreenNavigation, ReleaseOnABandBoundaryPicksTheLowerScreen) {
    struct Case {
        float x;
        int screen;
    };
    // The boundaries are the midpoints between neighbouring rest x values, such as (-12 + -6) / 2
    // = -9, and belong to the screen on their left. Values beyond the outer screens, -20 and 20,
    // go to screens 1 and 5.
    for (Case c : {Case{-20, 1}, Case{-9, 1}, Case{-8.99f, 2}, Case{-3, 2}, Case{-2.99f, 3}, Case{3, 3},
                   Case{3.01f, 4}, Case{9, 4}, Case{9.0001f, 5}, Case{20, 5}}) {
        Nav n;
        n.load();
        // The camera is placed directly with no finger down, so one frame is enough for the index
        // to follow x.
        n.cam->localPosition.x = c.x;
        n.game.frames(1, kDt);
        EXPECT_EQ(n.swip->pulpitEkran, c.screen) << "x " << c.x;
        n.run(4);
        // The comparison is exact, so the easing has to land on the rest x and not merely come
        // close to it.
        EXPECT_EQ(n.x(), n.swip->pulpitX_Main) << "x " << c.x << " eases onto its rest x and stays";
        EXPECT_EQ(n.swip->pulpitEkran, c.screen) << "x " << c.x;
    }
}

TEST(ScreenNavigation, HoldOfAtMostPointFifteenSecondsDoesNotMoveTheView) {
    Nav n;
    n.load();
    n.down({540, 900}); // held 1/64 s
    n.move({140, 900}); // 2/64
    for (int i = 0; i < 7; ++i)
        n.game.frames(1, kDt); // up to 9/64 = 0.140625 s
    EXPECT_EQ(n.x(), 0) << "no sideways move before 0.15 s of holding";
    n.game.frames(1, kDt); // 10/64 = 0.15625 s
    // The finger went 400 px left, and at 0.01 units per pixel that puts the view 4 units to the
    // right.
    EXPECT_FLOAT_EQ(n.x(), 4.0f) << "the first frame past 0.15 s jumps to the finger's offset";
}

TEST(ScreenNavigation, TwoFingersNeitherDragNorPressNorSwipe) {
    Nav n;
    n.load();
    // Gives the view room to scroll, so y staying at 0 comes from the two fingers and not from the
    // lower bound.
    n.swip->yMax = -13.2f;
    n.game.engine.input().setTouchCount(2);
    // With one finger this long diagonal move would both drag the view and be judged as a swipe.
    n.gesture({540, 300}, {100, 1500}, 0.5f);
    n.run(1);
    EXPECT_EQ(n.x(), 0);
    EXPECT_EQ(n.y(), 0);
    EXPECT_EQ(n.swip->firstPressPos, (Vec2{0, 0})) << "no new press point";
    EXPECT_TRUE(n.logLines().empty()) << "no swipe was evaluated";
}

TEST(ScreenNavigation, QuickFlickNeverScrollsSlowUpSwipeScrollsDownToYMax) {
    {
        Nav n;
        n.load(R"(,"yMax":-13.2)");
        // Press, 13 held frames and the move make 15/64 s, and the release's frame brings it to
        // 16/64, exactly 0.25 s.
        n.gesture({540, 300}, {540, 1500}, 0.2f);
        n.run(1);
        EXPECT_EQ(n.y(), 0) << "a release within 0.25 s is no swipe";
        EXPECT_TRUE(n.logLines().empty());
    }
    {
        Nav n;
        n.load(R"(,"yMax":-3.7)");
        n.gesture({540, 300}, {540, 1500}, 0.3f);
        auto lines = n.logLines();
        // The first line is the swipe's share, its y over its length: (0, 1200) gives 1. The
        // second names the direction and appears when the swipe is accepted.
        EXPECT_EQ(lines, (std::vector<std::string>{"1", "up swipe"}));
        n.run(2);
        EXPECT_EQ(n.y(), -3.7f) << "the scroll stops at yMax";
        EXPECT_EQ(n.swip->speedTransformUp, 0);
        EXPECT_FALSE(n.cam->scene().find("Hint")->get<Animator>()->enabled);
    }
    {
        Nav n;
        n.load(R"(,"yMax":-13.2)");
        n.gesture({540, 300}, {540, 1500}, 0.3f);
        n.run(2);
        // The distance is v^2 / 2a = 625 / 80 = 7.8, and the speed is gone after 25 / 40 = 0.625
        // s, well inside the 2 s run. yMax is far enough below not to cut it short.
        EXPECT_LT(n.y(), -7.0f) << "25 units/s dying at 40 units/s^2 carries about 7.8 units";
        EXPECT_GT(n.y(), -8.5f);
        // Empties the log so that the next check sees the second gesture's lines alone.
        n.logLines();
        n.gesture({540, 1500}, {540, 300}, 0.3f);
        EXPECT_EQ(n.logLines(), (std::vector<std::string>{"-1", "down swipe"}));
        n.run(2);
        EXPECT_EQ(n.y(), 0) << "the down swipe carries the view back to the top and stops there";
    }
}

TEST(ScreenNavigation, SwipesAtTheTopOrBottomOrOffTheStationScreenDoNothing) {
    {
        Nav n;
        n.load(R"(,"yMax":-13.2)");
        n.gesture({540, 1500}, {540, 300}, 0.3f);
        // The share is still logged, but the missing direction line shows that the swipe was
        // turned down.
        EXPECT_EQ(n.logLines(), (std::vector<std::string>{"-1"})) << "a down swipe at y 0";
    }
    {
        Nav n;
        n.load(R"(,"yMax":-3.7)");
        n.cam->localPosition.y = -3.7f;
        n.gesture({540, 300}, {540, 1500}, 0.3f);
        EXPECT_EQ(n.logLines(), (std::vector<std::string>{"1"})) << "an up swipe at yMax";
    }
    {
        Nav n;
        n.load(R"(,"yMax":-13.2)");
        n.cam->localPosition.x = 6;
        // Lets the index become 4 before the press, since it does not change while a finger is
        // down.
        n.game.frames(1, kDt);
        n.gesture({540, 300}, {540, 1500}, 0.3f);
        EXPECT_EQ(n.logLines(), (std::vector<std::string>{"1"})) << "an up swipe on screen 4";
    }
}

TEST(ScreenNavigation, SwipeShareOfExactlyHalfNeitherStartsNorStopsTheScroll) {
    // 0.5 and -0.5 are the only shares that must leave the speed alone.
    const Vec2 from{300, 300};
    for (float sign : {1.0f, -1.0f}) {
        Nav n;
        n.load(R"(,"yMax":-13.2)");
        // Between 0 and yMax neither bound interferes, so a change of speed can come from the
        // swipe or the decay alone.
        n.cam->localPosition.y = -2;
        n.down(from);
        n.run(0.3f);
        Vec2 to{332.908966f, from.y + sign * 19}; // 19 / |(32.9089661, 19)| is 0.5 in float
        // Set after the hold, because the speed decays on each frame. The release's frame then
        // takes 40 / 64 = 0.625 off, leaving 9.375.
        n.swip->speedTransformUp = 10;
        n.up(to);
        // Guards the test's own numbers: if rounding gave a share other than 0.5, the speed check
        // below would test another case.
        ASSERT_EQ(n.swip->currentSwipe2.y, sign * 0.5f) << "pick a move whose share is exactly 0.5";
        EXPECT_FLOAT_EQ(n.swip->speedTransformUp, 10 - 40 * kDt) << "sign " << sign;
    }
}

TEST(ScreenNavigation, ASwipeScrollsOnlyWhenItsUpOrDownShareIsAboveHalf) {
    // A release 0.3 s after the press, from (300, 300), on the station
    // screen with the view between the top and yMax: the share is the
    // move's y over its length.
    struct Row {
        Vec2 move;
        const char* share;  // as the swipe logs it
        const char* logged; // the second log line, "" for none
        float speed;        // speedTransformUp after the release's frame
    };
    // clang-format off
    const std::vector<Row> rows{
        {{87, 49},   "0.490", "",           0},
        {{85, 51},   "0.514", "up swipe",   -25 + 40 * kDt},
        {{87, -49},  "-0.490", "",          0},
        {{85, -51},  "-0.514", "down swipe", 25 - 40 * kDt},
        {{0, 120},   "1",     "up swipe",   -25 + 40 * kDt},
        {{120, 0},   "0",     "",           0},
    };
    // clang-format on
    for (const Row& r : rows) {
        Nav n;
        n.load(R"(,"yMax":-13.2)");
        n.cam->localPosition.y = -2;
        const Vec2 from{300, 300};
        n.down(from);
        n.run(0.3f);
        n.logLines();
        // A speed already running tells the outcomes apart: a share below half stops it at 0, and
        // an accepted swipe replaces it with 25 up or down before one frame of decay.
        n.swip->speedTransformUp = 10;
        n.up(from + r.move);
        const auto lines = n.logLines();
        ASSERT_FALSE(lines.empty()) << r.share;
        // Only the leading digits are compared, as 49 / 99.85 logs more decimals than the table
        // gives.
        EXPECT_EQ(lines[0].substr(0, std::string(r.share).size()), r.share);
        EXPECT_EQ(lines.size() > 1 ? lines[1] : std::string(), r.logged) << r.share;
        EXPECT_FLOAT_EQ(n.swip->speedTransformUp, r.speed) << r.share;
    }
}

TEST(ScreenNavigation, OneToThreeDispensersKeepTheViewAtTheTop) {
    // A positive yMax lies above the top at y 0, which leaves no room to scroll, so even a full up
    // swipe must end at 0.
    for (float yMax : {3.9f, 2.0f, 0.1f}) {
        Nav n;
        n.load(R"(,"yMax":)" + std::to_string(yMax));
        n.gesture({540, 300}, {540, 1500}, 0.3f);
        n.run(1);
        EXPECT_EQ(n.y(), 0) << "yMax " << yMax;
        if (yMax > 1) { // yMax - 0.1 above 0: both bounds fire every frame
            EXPECT_FALSE(n.cam->scene().find("Hint")->get<Animator>()->enabled) << "yMax " << yMax;
        }
    }
}

TEST(ScreenNavigation, LeavingTheStationScreenWhileScrolledClimbsBackToTheTop) {
    Nav n;
    n.load(R"(,"yMax":-13.2)");
    n.cam->localPosition.y = -5;
    n.down({540, 900});
    n.run(0.3f);
    // A 540 px drag to the left carries the view to x 5.4, which the release turns into screen 4.
    // The move is level, so its swipe share is 0 and starts no scroll.
    n.move({0, 900});
    n.up({0, 900});
    EXPECT_EQ(n.swip->pulpitEkran, 4);
    const float before = n.y();
    n.game.frames(1, kDt);
    EXPECT_FLOAT_EQ(n.y() - before, 50 * kDt) << "climbs at 50 units/s";
    // Half a second at 50 units/s could cover 25 units, far more than the 5 needed, so an
    // overshoot would show.
    n.run(0.5f);
    EXPECT_EQ(n.y(), 0) << "stops exactly at the top";
}

TEST(ScreenNavigation, OfferIsSpawnedWheneverNeitherItNorAnOverlayExists) {
    Nav n;
    n.load();
    auto count = [&] { return n.game.scene().findAll("CanvasRewarded(Clone)").size(); };
    EXPECT_EQ(count(), 1u);
    n.run(0.5f);
    EXPECT_EQ(count(), 1u) << "at most one offer while it exists";
    GameObject* offer = n.game.scene().find("CanvasRewarded(Clone)");
    EXPECT_EQ(offer->worldPosition(), n.cam->worldPosition());
    n.game.scene().destroy(*offer);
    n.game.frames(1, kDt); // the destroy takes effect at the end of this frame
    // Created before another frame runs; otherwise the offer, now gone, would be spawned again
    // first.
    n.game.scene().create("CanvasBonusExp(Clone)");
    n.run(0.5f);
    EXPECT_EQ(n.game.scene().find("CanvasRewarded(Clone)"), nullptr) << "no offer while an overlay shows";
    n.game.scene().destroy(*n.game.scene().find("CanvasBonusExp(Clone)"));
    // Two frames are needed: the overlay still exists during the first and is removed at its end,
    // and the second finds neither and spawns the offer.
    n.game.frames(2, kDt);
    EXPECT_NE(n.game.scene().find("CanvasRewarded(Clone)"), nullptr) << "the next frame brings it back";
}
