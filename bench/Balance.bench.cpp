// Speed of the balance lab: game seconds played per second of wall time
// (counter game_s_per_s), for the bare session running frames and for whole
// games of the scripted players (a new game each iteration, scene load
// included). The ratio of the two is what the players' requests and taps
// cost on top of the game's own frames; a 2-hour game is 7200 game seconds.
#include "balance/BalanceRun.h"
#include "balance/Game.h"
#include "balance/Strategy.h"

#include <benchmark/benchmark.h>

using namespace roadside::balance;

namespace {

void BM_BareFrames(benchmark::State& state) {
    Game game(1);
    for (auto _ : state)
        game.frames(Game::kFps * 60);
    state.counters["game_s_per_s"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareFrames)->Unit(benchmark::kMillisecond);

void BM_OneMinuteGame(benchmark::State& state) {
    const Strategy& strategy = strategies()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(strategy.name));
    for (auto _ : state) {
        RunRecord run = playGame(strategy, 1, 1);
        benchmark::DoNotOptimize(run.rows.data());
    }
    state.counters["game_s_per_s"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// idle, tapper, cheapest (the table's order).
BENCHMARK(BM_OneMinuteGame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
