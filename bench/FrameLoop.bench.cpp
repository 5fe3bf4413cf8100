// Costs of the runtime's hot paths: name lookups that components do every
// frame, and whole frames of a scene of many objects. Compare the lookup
// with the frame: a frame of 500 objects should cost a few lookups' worth
// per object, not a scan.
#include "platform/CachedFind.h"
#include "platform/Engine.h"
#include "platform/MemoryStore.h"
#include "platform/Registry.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace roadside;

namespace {

// Looks up a shared object by name every frame, as the game's buttons do.
class Looker final : public Component {
  public:
    void update() override { benchmark::DoNotOptimize(scene().find("PriceUI")); }
};

void fill(Engine& e, int n) {
    e.scene().create("PriceUI");
    for (int i = 0; i < n; ++i) {
        GameObject& o = e.scene().create("Object" + std::to_string(i));
        o.add<Looker>();
    }
}

// Follows a reference to another object every frame, as a label or camera
// field is followed; one holds a plain pointer, for comparison.
template <class Ref> class Follower final : public Component {
  public:
    Ref target = nullptr;
    void update() override {
        if (GameObject* o = target) benchmark::DoNotOptimize(o->localPosition.x);
    }
};
using PlainFollower = Follower<GameObject*>;
using RefFollower = Follower<ObjectRef<GameObject>>;

} // namespace

ROADSIDE_COMPONENT(Looker, c) {
    (void)c;
}
ROADSIDE_COMPONENT(PlainFollower, c) {
    (void)c;
}
ROADSIDE_COMPONENT(RefFollower, c) {
    (void)c;
}

// Scene::find against a plain scan of the objects for the first active one
// of that name, over 300 objects: the first, middle and last created, and a
// name no object has.
constexpr int kFindObjects = 300;
const char* const kFindNames[] = {"Object0", "Object150", "Object299", "Nobody"};

static GameObject* linearFind(const Scene& scene, const std::string& name) {
    for (auto& o : scene.objects())
        if (o->name() == name && !o->destroyed() && o->activeInHierarchy()) return o.get();
    return nullptr;
}

template <bool Scan> static void FindByName(benchmark::State& state) {
    MemoryStore store;
    Engine e(store);
    for (int i = 0; i < kFindObjects; ++i)
        e.scene().create("Object" + std::to_string(i));
    const std::string name = kFindNames[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(Scan ? linearFind(e.scene(), name) : e.scene().find(name));
    state.SetLabel(name);
}
BENCHMARK_TEMPLATE(FindByName, false)->DenseRange(0, 3);
BENCHMARK_TEMPLATE(FindByName, true)->DenseRange(0, 3);

// The same names through a CachedFind, as components that look a name up
// every frame hold it.
static void FindByNameCached(benchmark::State& state) {
    MemoryStore store;
    Engine e(store);
    for (int i = 0; i < kFindObjects; ++i)
        e.scene().create("Object" + std::to_string(i));
    const CachedFind name(kFindNames[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(name.in(e.scene()));
    state.SetLabel(name.name());
}
BENCHMARK(FindByNameCached)->DenseRange(0, 3);

static void FrameOfObjectsThatLookUp(benchmark::State& state) {
    MemoryStore store;
    Engine e(store);
    fill(e, static_cast<int>(state.range(0)));
    e.frame(0.02f);
    for (auto _ : state)
        e.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameOfObjectsThatLookUp)->Arg(50)->Arg(500);

template <class F> static void FrameOfObjectsThatFollowAReference(benchmark::State& state) {
    MemoryStore store;
    Engine e(store);
    GameObject& shared = e.scene().create("PriceUI");
    for (int i = 0; i < state.range(0); ++i)
        e.scene().create("Object" + std::to_string(i)).add<F>()->target = &shared;
    e.frame(0.02f);
    for (auto _ : state)
        e.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(FrameOfObjectsThatFollowAReference, PlainFollower)->Arg(500);
BENCHMARK_TEMPLATE(FrameOfObjectsThatFollowAReference, RefFollower)->Arg(500);

// Whole frames of the game's own scene, every component and reference the
// scene data sets included; cars come and go while it runs.
static void FrameOfTheGameScene(benchmark::State& state) {
    MemoryStore store;
    Engine e(store);
    SceneData data;
    if (!SceneData::read(ROADSIDE_ASSET_DIR "/scene/main.json", data).empty() ||
        !e.load(std::move(data)).empty()) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    e.run(5.0f);
    for (auto _ : state)
        e.frame(1.0f / 60.0f);
}
BENCHMARK(FrameOfTheGameScene);
