#pragma once
// The frame loop: owns the scene and the per-run services (clock, random,
// input, log, routines) and runs one frame in a fixed order:
//   read input, frame-start hooks, start new components, due fixed steps
//   (the store commits after each), pointer events, update, routines,
//   timed destroys, a requested reload. The front end draws afterwards.
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PointerDispatch.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Routines.h"
#include "platform/Scene.h"
#include "platform/SceneData.h"
#include "platform/Services.h"
#include "platform/TextEntry.h"
#include "platform/WallClock.h"

#include <functional>
#include <memory>
#include <string>

namespace roadside {

class Engine {
  public:
    Engine(PreferenceStore& store, std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Builds the first scene from its data; returns an error message, or ""
    // when the scene loaded. The data is kept for reloads.
    std::string load(SceneData data);
    // Asks for the first scene to be rebuilt from its data at the end of
    // this frame.
    void requestReload() { reloadRequested_ = true; }
    // True from requestReload() until the rebuild at the end of the frame.
    bool reloadPending() const { return reloadRequested_; }
    // Rebuilds the first scene now, between frames: for a front end whose
    // saved game was read anew under the running game.
    void reloadNow() {
        reloadRequested_ = false;
        rebuild();
    }

    // Runs one frame of dt seconds.
    void frame(float dt);
    // Runs frames of `dt` until `seconds` of game clock have passed.
    void run(float seconds, float dt = 1.0f / 60.0f);
    // The game ends normally (quit, end of input, the window closed, a stop
    // signal): the fixed-step hooks run once more without the clock moving,
    // so the store gets the state the last frame left (a purchase and its
    // price together), and the store commits; then the leave hooks run.
    void finish();

    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    Clock& clock() { return clock_; }
    WallClock& wallClock() { return wallClock_; }
    Input& input() { return input_; }
    TextEntry& textEntry() { return text_; }
    Random& random() { return random_; }
    PreferenceStore& store() { return *store_; }
    Log& log() { return log_; }
    Routines& routines() { return routines_; }
    Services& services() { return services_; }
    PointerDispatch& pointer() { return pointer_; }
    // True while the frame delivers its pointer and object events (press,
    // release, enter, over, exit, drags), before the frame steps.
    bool deliveringPointer() const { return deliveringPointer_; }
    const SceneData& sceneData() const { return data_; }

    // Called at the start of each frame, after input; clients raise their
    // events here so the game sees them on its own thread.
    void addFrameStartHook(std::function<void()> hook) { frameStartHooks_.push_back(std::move(hook)); }
    // Called right after the frame's pointer events were delivered; the
    // automation protocol delivers its own object events here.
    void addPointerHook(std::function<void()> hook) { pointerHooks_.push_back(std::move(hook)); }
    // Called when the game goes away or out of sight (it ends, the page is
    // hidden), newest first: a component registers after the clients it
    // uses, so it hands them its last work before they finish theirs.
    void addLeaveHook(std::function<void()> hook) { leaveHooks_.push_back(std::move(hook)); }
    void leaving();
    // Called right after a reload built the new scene.
    void addReloadHook(std::function<void()> hook) { reloadHooks_.push_back(std::move(hook)); }

    // Counters for tests and the protocol.
    long long fixedSteps() const { return fixedSteps_; }
    int reloads() const { return reloads_; }

  private:
    void rebuild();

    PreferenceStore* store_;
    Clock clock_;
    WallClock wallClock_;
    Random random_;
    Input input_;
    TextEntry text_;
    Log log_;
    Routines routines_;
    Services services_;
    PointerDispatch pointer_;
    SceneData data_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::function<void()>> frameStartHooks_;
    std::vector<std::function<void()>> pointerHooks_;
    std::vector<std::function<void()>> reloadHooks_;
    std::vector<std::function<void()>> leaveHooks_;
    // The components stepped in this pass; a member so a frame allocates
    // nothing once the scene has settled.
    std::vector<Component*> snapshot_;
    bool reloadRequested_ = false;
    bool deliveringPointer_ = false;
    long long fixedSteps_ = 0;
    int reloads_ = 0;
};

} // namespace roadside
