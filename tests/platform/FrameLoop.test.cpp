// The frame contract: which hooks run, how often and in what order.
#include "platform/Registry.h"
#include "platform/Routines.h"
#include "support/TestGame.h"

#include <string>
#include <vector>

using namespace roadside;

namespace {

std::vector<std::string>* trace = nullptr;

class Tracer final : public Component {
  public:
    std::string tag = "t";
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void note(const char* what) {
        if (trace) trace->push_back(tag + ":" + what);
    }
};

// Spawns a template in its first frame and records what the clone sees.
class Spawner final : public Component {
  public:
    const Template* what = nullptr;
    bool done = false;
    void update() override {
        if (done || !what) return;
        done = true;
        scene().spawn(*what, {1, 2, 0});
    }
};

// Starts a routine in its update of frame `startFrame` (0: in onStart) that
// waits `seconds` (below 0: one frame) twice; notes the frame of each step.
class Waiter final : public Component {
  public:
    float seconds = -1;
    int startFrame = 0;
    std::vector<long long> steps;
    void onStart() override {
        if (startFrame == 0) begin();
    }
    void update() override {
        if (startFrame > 0 && clock().frameCount() == startFrame) begin();
    }
    void begin() {
        startRoutine([this] {
            steps.push_back(clock().frameCount());
            if (steps.size() > 2) return Wait::done();
            return seconds < 0 ? Wait::frame() : Wait::forSeconds(seconds);
        });
    }
};

// In its update of its `at`-th frame: activates `wake`, deactivates
// `sleep` and disables `off`.
class Toggler final : public Component {
  public:
    int at = 0;
    int frames = 0;
    GameObject* wake = nullptr;
    GameObject* sleep = nullptr;
    Component* off = nullptr;
    void update() override {
        if (++frames != at) return;
        if (wake) wake->setActive(true);
        if (sleep) sleep->setActive(false);
        if (off) off->enabled = false;
    }
};

} // namespace

ROADSIDE_COMPONENT(Toggler, c) {
    (void)c;
}
ROADSIDE_COMPONENT(Waiter, c) {
    c.field("seconds", &Waiter::seconds).field("startFrame", &Waiter::startFrame);
}
ROADSIDE_COMPONENT(Tracer, c) {
    c.field("tag", &Tracer::tag);
}
ROADSIDE_COMPONENT(Spawner, c) {
    c.field("what", &Spawner::what);
}

class FrameLoop : public ::testing::Test {
  protected:
    void SetUp() override { trace = &log; }
    void TearDown() override { trace = nullptr; }
    std::vector<std::string> log;
    test::TestGame game;
};

TEST_F(FrameLoop, CreationHooksAllRunBeforeAnyStartThenFixedBeforeUpdate) {
    game.load(R"({"objects":[
        {"name":"A","components":[{"type":"Tracer","tag":"a"}]},
        {"name":"B","components":[{"type":"Tracer","tag":"b"}]}]})");
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "b:create"}));
    log.clear();
    game.step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update"}));
}

TEST_F(FrameLoop, FixedStepsFollowGameClockNotFrameCount) {
    struct Case {
        float dt;
        int frames;
        long long fixed;
    };
    const Case cases[] = {
        {1.0f / 50, 50, 50},   // one step a frame
        {1.0f / 100, 100, 50}, // every other frame
        {1.0f / 25, 25, 50},   // two a frame
        {1.0f, 3, 15},         // a stall: at most five a frame
    };
    for (const Case& c : cases) {
        test::TestGame g;
        g.load(R"({"objects":[]})");
        g.frames(c.frames, c.dt);
        EXPECT_EQ(g.engine.fixedSteps(), c.fixed) << "dt " << c.dt;
    }
}

TEST_F(FrameLoop, StoreCommitsAfterEveryFixedStep) {
    game.load(R"({"objects":[]})");
    game.frames(10, 1.0f / 25);
    EXPECT_EQ(game.store.commits(), 20);
}

TEST_F(FrameLoop, SpawnedCloneIsCreatedAtOnceAndStartsBeforeItsFirstFrame) {
    game.load(R"({"objects":[{"name":"S","components":[{"type":"Spawner","what":"Thing"}]}],
        "templates":{"Thing":{"components":[{"type":"Tracer","tag":"c"}],
                               "children":[{"name":"Part","position":[1,0,0]}]}}})");
    game.step();
    // Created during S's update; its start and first frame come next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"c:create"}));
    GameObject* clone = game.scene().find("Thing(Clone)");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->parent(), nullptr);
    EXPECT_EQ(clone->worldPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(clone->child("Part")->worldPosition(), (Vec3{2, 2, 0}));
    log.clear();
    game.step();
    EXPECT_EQ(log, (std::vector<std::string>{"c:start", "c:fixed", "c:update"}));
}

TEST_F(FrameLoop, InactiveObjectsWaitForActivationBeforeTheirHooks) {
    game.load(R"({"objects":[{"name":"Off","active":false,"components":[{"type":"Tracer","tag":"o"}]}]})");
    game.step();
    EXPECT_TRUE(log.empty());
    game.scene().findPath("Off")->setActive(true);
    game.step();
    EXPECT_EQ(log, (std::vector<std::string>{"o:create", "o:start", "o:fixed", "o:update"}));
}

TEST_F(FrameLoop, DisabledComponentIsCreatedButNeitherStartedNorUpdated) {
    game.load(R"({"objects":[{"name":"A","components":[{"type":"Tracer","tag":"a","enabled":false}]}]})");
    game.frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create"}));
}

TEST_F(FrameLoop, AnUpdateThatChangesTheTreeDecidesWhoRunsAfterItInTheSamePass) {
    Scene& s = game.scene();
    auto traced = [&s](const char* name) -> GameObject& {
        GameObject& o = s.create(name);
        o.add<Tracer>()->tag = name;
        return o;
    };
    traced("early");
    auto* toggler = s.create("toggler").add<Toggler>();
    GameObject& wake = traced("wake");
    GameObject& sleep = traced("sleep");
    GameObject& off = traced("off");
    traced("late");
    // The last that runs in its frame: what it wakes comes after every
    // component that was going to run.
    auto* lastToggler = s.create("lastToggler").add<Toggler>();
    GameObject& lastWake = traced("lastWake");
    toggler->at = 2;
    toggler->wake = &wake;
    toggler->sleep = &sleep;
    toggler->off = off.get<Tracer>();
    lastToggler->at = 3;
    lastToggler->wake = &lastWake;
    auto updates = [this] {
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.ends_with(":update")) out.push_back(e.substr(0, e.size() - 7));
        log.clear();
        return out;
    };
    game.step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"early", "wake", "sleep", "off", "late", "lastWake"}));
    // Started, then put away before the frames in which they are woken.
    wake.setActive(false);
    lastWake.setActive(false);
    game.step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"early", "wake", "late"}));
    game.step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"early", "wake", "late", "lastWake"}));
}

TEST_F(FrameLoop, ReloadRebuildsFromDataAtTheEndOfTheFrame) {
    game.load(R"({"objects":[{"name":"A","position":[1,0,0],"components":[{"type":"Tracer","tag":"a"}]}]})");
    game.step();
    game.scene().find("A")->localPosition = {5, 5, 5};
    game.engine.requestReload();
    log.clear();
    game.step();
    // The old scene finishes its frame, then the new one is created.
    EXPECT_EQ(log, (std::vector<std::string>{"a:fixed", "a:update", "a:create"}));
    EXPECT_EQ(game.scene().find("A")->localPosition, (Vec3{1, 0, 0}));
    EXPECT_EQ(game.engine.reloads(), 1);
}

// A wait ends in a later frame than the one it began in, wherever in the
// frame it began: one frame resumes in the next frame, s seconds in the
// first frame whose clock is s or more past the start.
TEST_F(FrameLoop, RoutineWaitsEndInALaterFrame) {
    struct Case {
        const char* fields;
        std::vector<long long> steps;
    };
    const Case cases[] = {
        {R"("startFrame":3)", {3, 4, 5}},                  // started in an update
        {R"("startFrame":0)", {1, 2, 3}},                  // started in onStart, frame 1
        {R"("startFrame":2,"seconds":0)", {2, 3, 4}},      // no time still waits a frame
        {R"("startFrame":2,"seconds":0.05)", {2, 5, 8}},   // three frames of 1/60 s
        {R"("startFrame":2,"seconds":0.04)", {2, 5, 8}},   // 2/60 s is not yet 0.04 s
        {R"("startFrame":1,"seconds":0.0166)", {1, 2, 3}}, // just under one frame
    };
    for (const Case& c : cases) {
        test::TestGame g;
        g.load(std::string(R"({"objects":[{"name":"W","components":[{"type":"Waiter",)") + c.fields +
               "}]}]}");
        auto* w = g.scene().find("W")->get<Waiter>();
        g.frames(10, 1.0f / 60);
        EXPECT_EQ(w->steps, c.steps) << c.fields;
    }
}

TEST_F(FrameLoop, RoutineStartedBetweenFramesResumesInTheNextFrame) {
    game.load(R"({"objects":[{"name":"W","components":[{"type":"Waiter","startFrame":-1}]}]})");
    game.frames(2);
    auto* w = game.scene().find("W")->get<Waiter>();
    w->begin();
    game.frames(3);
    EXPECT_EQ(w->steps, (std::vector<long long>{2, 3, 4}));
}
