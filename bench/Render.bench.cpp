// CPU cost of drawing the full game scene: the walk from scene objects to
// one frame's draw list (GL submission is one buffer upload and a handful
// of calls on top). Counters report the draw calls and quads of the frame,
// and its coverage: how many screens' worth of pixels it shades.
#include "platform/Engine.h"
#include "platform/MemoryStore.h"
#include "render/Coverage.h"
#include "render/SceneDrawer.h"

#include <benchmark/benchmark.h>

using namespace roadside;

namespace {

struct FullScene {
    MemoryStore store;
    Engine engine{store, 3};
    render::Font font;
    render::FrameTexture texture;
    render::SceneDrawer drawer{texture, font};
    render::DrawList list;

    explicit FullScene(int dispensers) {
        store.setInt("totalDistributors", dispensers);
        store.setInt("myMoney", 5000000);
        SceneData data;
        SceneData::read(ROADSIDE_ASSET_DIR "/scene/main.json", data);
        engine.log().setEcho(false);
        engine.load(std::move(data));
        engine.run(20); // cars on the road, effects, the shop tinted
        font.load(ROADSIDE_ASSET_DIR "/fonts/Comfortaa-Bold.ttf");
        texture.loadAtlas(ROADSIDE_ATLAS_DIR);
        texture.build(font);
    }
};

void DrawListOfTheFullScene(benchmark::State& state) {
    FullScene s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.drawer.build(s.engine.scene(), {390, 844}, s.list);
        benchmark::DoNotOptimize(s.list.vertices().data());
    }
    state.counters["drawCalls"] = s.list.drawCalls();
    state.counters["quads"] = static_cast<double>(s.list.quadCount());
    state.counters["objects"] = static_cast<double>(s.engine.scene().objects().size());
    // Screens' worth of pixels the frame shades (1: each pixel once).
    state.counters["coverage"] = render::coverage(s.list, 390, 844);
}
BENCHMARK(DrawListOfTheFullScene)->Arg(1)->Arg(40)->Unit(benchmark::kMicrosecond);

// One whole CPU frame: the game's frame step and then the draw list, for a
// ratio of drawing to game logic.
void GameFrameAndDrawList(benchmark::State& state) {
    FullScene s(40);
    for (auto _ : state) {
        s.engine.frame(1.0f / 60.0f);
        s.drawer.build(s.engine.scene(), {390, 844}, s.list);
        benchmark::DoNotOptimize(s.list.vertices().data());
    }
    state.counters["drawCalls"] = s.list.drawCalls();
}
BENCHMARK(GameFrameAndDrawList)->Unit(benchmark::kMicrosecond);

void GameFrameOnly(benchmark::State& state) {
    FullScene s(40);
    for (auto _ : state)
        s.engine.frame(1.0f / 60.0f);
}
BENCHMARK(GameFrameOnly)->Unit(benchmark::kMicrosecond);

// What the desktop start does off the GL threads before the upload: the
// atlas index read and its pixels mapped (atlas.rgba), the glyphs laid in.
void AtlasLoadAndBuild(benchmark::State& state) {
    render::Font font;
    font.load(ROADSIDE_ASSET_DIR "/fonts/Comfortaa-Bold.ttf");
    for (auto _ : state) {
        render::FrameTexture texture;
        texture.loadAtlas(ROADSIDE_ATLAS_DIR);
        texture.build(font);
        benchmark::DoNotOptimize(texture.pieces().data());
    }
}
BENCHMARK(AtlasLoadAndBuild)->Unit(benchmark::kMillisecond);

} // namespace
