#include "platform/Engine.h"

#include <algorithm>

namespace roadside {

Engine::Engine(PreferenceStore& store, std::uint64_t seed)
    : store_(&store), random_(seed), scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
    routines_.clear();
    scene_.reset();
}

std::string Engine::load(SceneData data) {
    data_ = std::move(data);
    routines_.clear();
    pointer_.reset();
    scene_ = std::make_unique<Scene>(*this);
    return buildScene(*scene_, data_);
}

void Engine::rebuild() {
    routines_.clear();
    pointer_.reset();
    scene_.reset(); // the old scene goes first: nothing of it may see the new one
    scene_ = std::make_unique<Scene>(*this);
    // The data built once already, so it builds again; a failure here would
    // be a fault of the runtime, and the log says so.
    if (auto e = buildScene(*scene_, data_); !e.empty()) log_.write("reload failed: " + e);
    ++reloads_;
    for (auto& h : reloadHooks_)
        h();
}

// Started, enabled and on a live, active object: gets its step this frame.
static bool runs(const Component& c) {
    return c.started() && c.enabled && !c.gameObject().destroyed() && c.gameObject().activeInHierarchy();
}

void Engine::finish() {
    snapshot_ = scene_->fixedSteppers();
    for (Component* c : snapshot_)
        if (runs(*c)) c->fixedUpdate();
    store_->commit();
    leaving();
}

void Engine::leaving() {
    // A hook may add hooks: walk by index over those there at the start.
    for (std::size_t i = leaveHooks_.size(); i-- > 0;) {
        auto hook = leaveHooks_[i];
        hook();
    }
}

void Engine::frame(float dt) {
    int steps = clock_.advance(dt);
    input_.beginFrame();
    text_.deliver();
    for (auto& h : frameStartHooks_)
        h();
    scene_->startPending();
    bool stepless = false;
    for (int i = 0; i < steps; ++i) {
        snapshot_ = scene_->fixedSteppers();
        for (Component* c : snapshot_)
            if (runs(*c)) {
                c->fixedUpdate();
                stepless |= !c->hasFixedUpdate();
            }
        ++fixedSteps_;
        store_->commit();
        scene_->startPending();
    }
    deliveringPointer_ = true;
    pointer_.deliver(*scene_, input_);
    for (auto& h : pointerHooks_)
        h();
    deliveringPointer_ = false;
    scene_->startPending();
    // Components added during this pass get their first frame next time,
    // after their onStart. While the tree stays as it was, the scene's list
    // of who may run decides; once an update changed it, the rest of the
    // list as it stood is asked in full.
    const std::vector<Component*>& runnable = scene_->runnableUpdaters();
    const std::size_t listed = scene_->updaters().size();
    const std::uint64_t epoch = scene_->treeEpoch();
    std::uint64_t handled = 0; // creation order of the last component handled
    bool treeChanged = false;
    for (Component* c : runnable) {
        if (scene_->treeEpoch() != epoch) {
            treeChanged = true;
            break;
        }
        handled = c->creationOrder();
        if (!c->enabled) continue;
        c->update();
        stepless |= !c->hasUpdate();
    }
    if (treeChanged || scene_->treeEpoch() != epoch) {
        // Updates append to the list and remove nothing from it, so its
        // first `listed` entries are the pass's, in creation order.
        const std::vector<Component*>& all = scene_->updaters();
        auto next = std::upper_bound(
            all.begin(), all.begin() + static_cast<std::ptrdiff_t>(listed), handled,
            [](std::uint64_t order, const Component* c) { return order < c->creationOrder(); });
        for (auto i = static_cast<std::size_t>(next - all.begin()); i < listed; ++i)
            if (Component* c = scene_->updaters()[i]; runs(*c)) {
                c->update();
                stepless |= !c->hasUpdate();
            }
    }
    if (stepless) scene_->dropStepless();
    routines_.resume(clock_);
    scene_->applyDestroys(clock_.preciseTime());
    if (reloadRequested_) {
        reloadRequested_ = false;
        rebuild();
    }
}

void Engine::run(float seconds, float dt) {
    if (dt <= 0) return;
    double end = clock_.preciseTime() + seconds - 1e-9;
    while (clock_.preciseTime() < end)
        frame(dt);
}

} // namespace roadside
