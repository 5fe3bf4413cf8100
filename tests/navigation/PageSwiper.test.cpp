// The page swiper: follows a drag, changes the page from a share of the
// screen width, glides with a smooth step, and chains quick swipes.
#include "game/navigation/pageSwiper.h"
#include "support/TestGame.h"

using namespace roadside;

namespace {

constexpr float kDt = 1.0f / 64.0f;

struct Pages {
    test::TestGame game;
    pageSwiper* swiper = nullptr;
    GameObject* panel = nullptr;
    explicit Pages(const std::string& fields = "") {
        game.load(R"({"objects":[{"name":"Panel","position":[100,50,0],"hit":[0,0,1000,1000],
            "components":[{"type":"pageSwiper")" +
                  fields + "}]}]}");
        game.engine.input().setScreenSize({1000, 1600});
        game.frames(1, kDt);
        panel = game.scene().find("Panel");
        swiper = panel->get<pageSwiper>();
    }
    // A drag from x0 to x1 at y 800, ended there.
    void drag(float x0, float x1) {
        DragEvent e{{x0, 800}, {x1, 800}};
        swiper->onDrag(e);
        swiper->onEndDrag(e);
    }
    float x() const { return panel->localPosition.x; }
    void run(float seconds) { game.frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
};

} // namespace

TEST(PageSwiper, FollowsTheFingerSideways) {
    Pages p;
    p.swiper->onDrag({{500, 800}, {380, 900}});
    EXPECT_EQ(p.panel->localPosition, (Vec3{100 - 120, 50, 0})) << "x only, one unit per pixel";
}

TEST(PageSwiper, ADragOfTwentyPercentChangesThePageLessGlidesBack) {
    struct Case {
        float from, to, rest;
    };
    for (Case c : {Case{600, 401, 100}, Case{600, 400, 100 - 1000}, Case{600, 300, 100 - 1000},
                   Case{300, 499, 100}, Case{300, 500, 100 + 1000}, Case{500, 500, 100}}) {
        Pages p;
        p.drag(c.from, c.to);
        EXPECT_EQ(p.swiper->panelLocation.x, c.rest) << c.from << " -> " << c.to;
        p.run(0.6f);
        EXPECT_EQ(p.x(), c.rest) << c.from << " -> " << c.to << ": glides exactly onto the rest x";
        EXPECT_EQ(p.panel->localPosition.y, 50);
    }
}

TEST(PageSwiper, GlideIsASmoothStepOverEasingSeconds) {
    Pages p;
    p.drag(600, 300); // from x -200 to -900
    // The first step runs at once with the frame time of the frame that
    // ended the drag; each later frame adds one more.
    for (int frame = 1; frame <= 32; ++frame) {
        const float t = static_cast<float>(frame) * kDt / 0.5f;
        const float s = 3 * t * t - 2 * t * t * t;
        EXPECT_NEAR(p.x(), -200 + (-900 - -200) * s, 1e-3f) << "frame " << frame;
        p.game.frames(1, kDt);
    }
    EXPECT_EQ(p.x(), -900) << "arrives after easing seconds";
    p.run(0.5f);
    EXPECT_EQ(p.x(), -900);
}

TEST(PageSwiper, ReleaseWhereTheDragBeganWithNoThresholdGlidesToTheSamePage) {
    Pages p(R"(,"percentThreshold":0)");
    p.drag(500, 500);
    p.run(0.6f);
    EXPECT_EQ(p.swiper->panelLocation.x, 100);
    EXPECT_EQ(p.x(), 100);
}

TEST(PageSwiper, TwoQuickSwipesMoveTwoPages) {
    Pages p;
    p.drag(600, 300);
    p.run(0.1f);
    p.drag(600, 300);
    EXPECT_EQ(p.swiper->panelLocation.x, 100 - 2000);
    p.run(0.6f);
    EXPECT_EQ(p.x(), 100 - 2000);
}

TEST(PageSwiper, NoEasingArrivesAtOnce) {
    Pages p(R"(,"easing":0)");
    p.drag(600, 300);
    EXPECT_EQ(p.x(), 100 - 1000);
}
