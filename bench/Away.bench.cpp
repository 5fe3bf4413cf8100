// The time away: eight hours run at once (the op away on the shipped scene,
// a fresh game and a bought-out one) against the same game's frames. The
// counter game_s_per_s is game seconds done per second of wall time, as in
// BM_BareFrames, so the two give the speed-up. The goal of one eight-hour
// absence is 0.3 s (the web build's, 1 s: bench/web-away.mjs).
#include "platform/MemoryStore.h"
#include "protocol/Session.h"

#include <benchmark/benchmark.h>

namespace {

using namespace roadside;

std::unique_ptr<protocol::Session> game(bool boughtOut) {
    auto store = std::make_shared<MemoryStore>();
    if (boughtOut) {
        for (const char* key : {"myjnia", "restaurant", "beer", "turbo", "grocery", "hotDog"})
            store->setInt(key, 2);
        store->setInt("myBeerUp", 10);
        store->setInt("myDistUp", 4);
        store->setInt("totalPrice", 5000);
    }
    protocol::Options o;
    o.now = 1'767'225'600;
    o.assetDir = ROADSIDE_ASSET_DIR;
    SceneData data;
    SceneData::read(o.scene(), data);
    auto s = std::make_unique<protocol::Session>(o, store, std::move(data));
    s->engine().log().setEcho(false);
    s->answer(R"({"op":"frames","n":1})");
    return s;
}

void BM_EightHoursAway(benchmark::State& state) {
    auto s = game(state.range(0) != 0);
    state.SetLabel(state.range(0) ? "bought out" : "new game");
    for (auto _ : state) {
        std::string reply = s->answer(R"({"op":"away","seconds":28800})");
        benchmark::DoNotOptimize(reply.data());
    }
    state.counters["game_s_per_s"] =
        benchmark::Counter(28800.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EightHoursAway)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OneMinutePlayedIdle(benchmark::State& state) {
    auto s = game(state.range(0) != 0);
    state.SetLabel(state.range(0) ? "bought out" : "new game");
    for (auto _ : state)
        s->runFrames(60 * 60);
    state.counters["game_s_per_s"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneMinutePlayedIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
