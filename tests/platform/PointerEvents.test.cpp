// Pointer events: which object gets them, in which order, and when a drag
// or a click happens.
#include "platform/Registry.h"
#include "support/TestGame.h"

#include <string>
#include <vector>

using namespace roadside;

namespace {

std::vector<std::string>* events = nullptr;

class Probe final : public Component {
  public:
    std::string tag = "p";
    bool drags = false;
    void onPress() override { note("press"); }
    void onRelease() override { note("release"); }
    void onClick() override { note("click"); }
    void onPointerEnter() override { note("enter"); }
    void onPointerExit() override { note("exit"); }
    void onDrag(const DragEvent&) override { note("drag"); }
    void onEndDrag(const DragEvent&) override { note("enddrag"); }
    bool handlesDrag() const override { return drags; }
    void note(const char* what) {
        if (events) events->push_back(tag + ":" + what);
    }
};

} // namespace

ROADSIDE_COMPONENT(Probe, c) {
    c.field("tag", &Probe::tag).field("drags", &Probe::drags);
}

// A 600x1000 screen; the world camera at the origin shows x -3..3 and
// y -5..5, so one unit is 100 pixels and world (0,0) is pixel (300,500).
// A canvas with a 600x1000 reference puts anchored objects in pixels.
static const char* kScene = R"({"objects":[
  {"name":"Cam","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},
  {"name":"Low","position":[0,0,0],"order":0,"hit":[-1,-1,2,2],"components":[{"type":"Probe","tag":"low"}]},
  {"name":"High","position":[0.5,0,0],"order":5,"hit":[-0.25,-0.25,0.5,0.5],"components":[{"type":"Probe","tag":"high"}]},
  {"name":"Panel","position":[-2,3,0],"hit":[-0.5,-0.5,1,1],"components":[{"type":"Probe","tag":"panel","drags":true}],
   "children":[{"name":"Knob","hit":[-0.2,-0.2,0.4,0.4],"order":1,"components":[{"type":"Probe","tag":"knob"}]}]},
  {"name":"Other","position":[0,0,0],"layer":"menu","order":99,"hit":[-3,-5,6,10],"components":[{"type":"Probe","tag":"menu"}]},
  {"name":"UI","components":[{"type":"Canvas","referenceSize":[600,1000]}],"children":[
    {"name":"Corner","anchor":[0,0],"position":[50,50,0],"hit":[-50,-50,100,100],"components":[{"type":"Probe","tag":"ui"}]}]}
]})";

class PointerEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        events = &log;
        game.engine.input().setScreenSize({600, 1000});
        game.engine.input().setPointerPresent(true);
        game.load(kScene);
        game.step();               // start every component
        in().queueMove({590, 10}); // over nothing
        game.step();
        log.clear();
    }
    void TearDown() override { events = nullptr; }
    Input& in() { return game.engine.input(); }
    void tap(Vec2 p) {
        in().queueDown(p);
        in().queueUp(p);
        game.step();
    }
    std::vector<std::string> log;
    test::TestGame game;
};

TEST_F(PointerEvents, TopmostHitWinsByCanvasThenOrderAndLayersNeedTheirCamera) {
    struct Case {
        Vec2 pixel;
        const char* expect;
    };
    const Case cases[] = {
        {{350, 500}, "High"},  // both world objects overlap; higher order wins
        {{250, 500}, "Low"},   // only Low
        {{40, 40}, "Corner"},  // canvas object at the bottom-left corner
        {{100, 800}, "Knob"},  // child above its parent by order
        {{140, 770}, "Panel"}, // parent outside the child's rect
        {{590, 990}, nullptr}, // "menu" layer has no camera here: nothing
    };
    for (const Case& c : cases) {
        GameObject* o = game.engine.pointer().hit(game.scene(), {600, 1000}, c.pixel);
        EXPECT_EQ(o ? o->name() : std::string("none"), c.expect ? c.expect : "none")
            << "at " << c.pixel.x << "," << c.pixel.y;
    }
}

TEST_F(PointerEvents, TapInsideOneFrameIsPressReleaseClickInOrder) {
    tap({250, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"low:enter", "low:press", "low:release", "low:click"}));
    EXPECT_TRUE(in().buttonDown());
    EXPECT_TRUE(in().buttonUp());
    EXPECT_FALSE(in().button());
}

TEST_F(PointerEvents, ReleaseGoesToThePressedObjectAndClickNeedsTheSameObject) {
    in().queueDown({250, 500});
    game.step();
    in().queueMove({40, 40});
    game.step();
    log.clear();
    in().queueUp({40, 40});
    game.step();
    EXPECT_EQ(log, (std::vector<std::string>{"low:release"}));
}

TEST_F(PointerEvents, DragBeginsPastTheThresholdAndGoesToTheAncestorThatTakesIt) {
    in().queueDown({100, 800}); // on Knob, whose parent Panel takes drags
    game.step();
    in().queueMove({105, 800}); // under the threshold
    game.step();
    in().queueMove({130, 800});
    game.step();
    in().queueUp({130, 800});
    game.step();
    // Hover follows the pointer during the drag; no click after a drag.
    EXPECT_EQ(log, (std::vector<std::string>{"knob:enter", "knob:press", "panel:drag", "knob:exit",
                                             "panel:enter", "knob:release", "panel:enddrag"}));
}

TEST_F(PointerEvents, EnterAndExitFollowTheHoveredObject) {
    in().queueMove({250, 500});
    game.step();
    in().queueMove({350, 500});
    game.step();
    in().setPointerPresent(false);
    game.step();
    EXPECT_EQ(log, (std::vector<std::string>{"low:enter", "low:exit", "high:enter", "high:exit"}));
}

TEST_F(PointerEvents, CaptureHidesEventsFromObjectsAndFromPolling) {
    in().capture = [](const Input::Event& e) { return e.position.x < 300; };
    tap({250, 500});
    EXPECT_FALSE(in().buttonDown());
    EXPECT_TRUE(log.empty());
    in().capture = nullptr;
}
