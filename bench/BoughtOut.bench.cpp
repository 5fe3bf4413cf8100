// Frames of the fully bought-out scene (see BoughtOutScene.h): the time of
// one frame, how fast the headless game runs against real time, the save of
// one fixed step, and how the frame grows with dispensers and cars.
#include "BoughtOutScene.h"
#include "FrameCost.h"
#include "game/economy/saveGame.h"
#include "protocol/Session.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace roadside;

namespace {

bool ready(benchmark::State& state, const bench::BoughtOutScene& s) {
    if (s.error.empty()) return true;
    state.SkipWithError(s.error.c_str());
    return false;
}

} // namespace

static void BoughtOutFrame(benchmark::State& state) {
    bench::BoughtOutScene s;
    if (!ready(state, s)) return;
    for (auto _ : state)
        s.engine.frame(1.0f / 60.0f);
    state.counters["cars"] = s.cars();
}
BENCHMARK(BoughtOutFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Game seconds per wall-clock second at 60 frames a game second, through
// the headless game's own session (its local services installed) and its
// "seconds" op; the goal is 3000x.
static void BoughtOutHeadlessSpeed(benchmark::State& state) {
    protocol::Options options;
    SceneData data;
    if (auto e = SceneData::read(ROADSIDE_ASSET_DIR "/scene/main.json", data); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    protocol::Session session(options, std::make_shared<MemoryStore>(), std::move(data));
    session.engine().log().setEcho(false);
    std::string error = session.startError();
    if (error.empty()) error = bench::buyOut(session.engine());
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double fps = options.fps;
    double game = 0, wall = 0;
    for (auto _ : state) {
        const double before = session.engine().clock().preciseTime();
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(session.answer(R"({"op":"seconds","s":1})"));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game += session.engine().clock().preciseTime() - before;
    }
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    state.counters["fps"] = fps;
}
BENCHMARK(BoughtOutHeadlessSpeed)->Unit(benchmark::kMillisecond);

// The periodic save of one fixed step, alone, on a scene whose values
// settled; the store commit that follows it is the back end's.
static void BoughtOutSavePerFixedStep(benchmark::State& state) {
    bench::BoughtOutScene s;
    if (!ready(state, s)) return;
    auto* save = s.find<saveGame>("saveGame");
    if (!save) {
        state.SkipWithError("no saveGame");
        return;
    }
    for (auto _ : state)
        save->fixedUpdate();
}
BENCHMARK(BoughtOutSavePerFixedStep);

// One frame with `dispensers` bought and `cars` more cars put on the road
// behind the spawner; measured over two game seconds, so the cars are still
// driving in. Per-dispenser and per-car costs are the slopes.
static void BoughtOutFrameByCount(benchmark::State& state) {
    bench::BoughtOutScene s(static_cast<int>(state.range(0)));
    if (!ready(state, s)) return;
    bench::addCars(s, static_cast<int>(state.range(1)));
    for (auto _ : state)
        s.engine.frame(1.0f / 60.0f);
    state.counters["cars"] = s.cars();
}
BENCHMARK(BoughtOutFrameByCount)
    ->ArgNames({"dispensers", "extraCars"})
    ->Args({1, 0})
    ->Args({20, 0})
    ->Args({40, 0})
    ->Args({40, 10})
    ->Args({40, 20})
    ->Iterations(120)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
