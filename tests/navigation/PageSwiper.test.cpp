// The page swiper: follows a drag, changes the page from a share of the
// screen width, glides with a smooth step, and chains quick swipes.
#include "game/navigation/pageSwiper.h"
#include "platform/Projection.h"
#include "platform/ui/Canvas.h"
#include "support/TestGame.h"

#include <string>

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

// The swiper on a panel of a canvas, driven by real pointer input through
// whole frames of 1/60 s: press, move, release each in a frame of its own.
struct CanvasPages {
    test::TestGame game;
    Vec2 screen;
    GameObject* panel = nullptr;
    const Canvas* canvas = nullptr;
    CanvasPages(Vec2 screenSize, Vec2 reference) : screen(screenSize) {
        game.engine.input().setScreenSize(screen);
        game.load(R"({"objects":[{"name":"UI","components":[{"type":"Canvas","referenceSize":[)" +
                  std::to_string(reference.x) + "," + std::to_string(reference.y) +
                  R"(]}],"children":[{"name":"Panel","hit":[-9000,-9000,18000,18000],
                    "components":[{"type":"pageSwiper"}]}]}]})");
        frame();
        panel = game.scene().find("Panel");
        canvas = game.scene().find("UI")->get<Canvas>();
    }
    void frame() { game.engine.frame(1.0f / 60); }
    void press(float x) {
        game.engine.input().queueDown({x, screen.y / 2});
        frame();
    }
    void moveTo(float x) {
        game.engine.input().queueMove({x, screen.y / 2});
        frame();
    }
    void release(float x) {
        game.engine.input().queueUp({x, screen.y / 2});
        frame();
    }
    // A whole swipe, then frames until any glide is over.
    void swipe(float from, float to) {
        press(from);
        moveTo(to);
        release(to);
        settle();
    }
    void settle() {
        for (int i = 0; i < 40; ++i)
            frame();
    }
    // Where the panel's origin is on screen, in pixels.
    float screenX() const { return projection::canvasPlacement(*panel, *canvas, screen).position.x; }
};

float smoothStep(float t) {
    return 3 * t * t - 2 * t * t * t;
}

} // namespace

// The glide's first step runs in the frame that ends the drag, and only
// that one: each later frame adds one step of 1/60 s.
TEST(PageSwiper, ReleaseFrameTakesOneGlideStep) {
    CanvasPages p({1000, 1600}, {1000, 1600}); // one reference pixel per screen pixel
    p.press(600);
    p.moveTo(300);
    EXPECT_EQ(p.panel->localPosition.x, -300);
    p.release(300);
    EXPECT_NEAR(p.panel->localPosition.x, -302.28f, 0.01f) << "not two steps (-308.92)";
    for (int frame = 2; frame <= 29; ++frame) {
        p.frame();
        const float t = static_cast<float>(frame) / 30;
        EXPECT_NEAR(p.panel->localPosition.x, -300 - 700 * smoothStep(t), 0.05f) << "frame " << frame;
    }
    p.frame();
    p.frame();
    EXPECT_EQ(p.panel->localPosition.x, -1000) << "on the next page after 0.5 s";
}

// Drag, threshold and page width in one unit: on screen the panel moves
// with the finger and a page is one screen width, whatever the canvas's
// scale.
TEST(PageSwiper, OnACanvasFollowsTheFingerInScreenPixelsAtEveryScreenSize) {
    for (Vec2 screen : {Vec2{540, 960}, Vec2{1080, 1920}, Vec2{1000, 1600}}) {
        CanvasPages p(screen, {540, 960});
        const float home = p.screenX(), w = screen.x;
        const std::string at = std::to_string(static_cast<int>(w)) + " px";
        p.press(0.6f * w);
        p.moveTo(0.3f * w);
        EXPECT_NEAR(p.screenX(), home - 0.3f * w, 0.01f) << at << ": the panel moves as far as the finger";
        p.release(0.3f * w);
        p.settle();
        EXPECT_NEAR(p.screenX(), home - w, 0.01f) << at << ": one page is one screen width";
        // 19 % of the screen glides back; 20 % changes the page.
        p.swipe(0.5f * w, 0.69f * w);
        EXPECT_NEAR(p.screenX(), home - w, 0.01f) << at << ": 19 % glides back";
        p.swipe(0.5f * w, 0.7f * w);
        EXPECT_NEAR(p.screenX(), home, 0.01f) << at << ": 20 % goes back a page";
    }
}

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
