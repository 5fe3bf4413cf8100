// Screens' worth of pixels one frame of the full game scene shades (1: each
// pixel once), with the desktop's atlas at the desktop's sizes and with the
// web's vector atlas index as a 390x844 phone paints it at 3 device pixels
// a CSS pixel. Software GL pays for every shaded pixel: this is the frame's
// fill, beside the draw list's cost (Render.bench.cpp).
#include "render/Coverage.h"
#include "platform/Engine.h"
#include "platform/MemoryStore.h"
#include "render/SceneDrawer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace roadside;

namespace {

struct Screen {
    int w, h;
    bool web;
    float atlasScale; // the page's atlas scale for the web
};
constexpr Screen kScreens[] = {{540, 960, false, 0}, {390, 844, false, 0}, {1170, 2532, true, 0.75f}};

void CoverageOfTheFullScene(benchmark::State& state) {
    const Screen& screen = kScreens[static_cast<std::size_t>(state.range(0))];
    MemoryStore store;
    store.setInt("totalDistributors", 1);
    store.setInt("myMoney", 5000000);
    Engine engine{store, 3};
    SceneData data;
    SceneData::read(ROADSIDE_ASSET_DIR "/scene/main.json", data);
    engine.log().setEcho(false);
    engine.load(std::move(data));
    engine.run(20); // cars on the road, effects, the shop tinted
    render::Font font;
    font.load(ROADSIDE_ASSET_DIR "/fonts/Comfortaa-Bold.ttf");
    render::FrameTexture texture;
    const int side = static_cast<int>(4096 * screen.atlasScale);
    const std::string missing =
        screen.web ? texture.loadExternalAtlas(ROADSIDE_VECTOR_ATLAS_DIR, side, side, screen.atlasScale)
                   : texture.loadAtlas(ROADSIDE_ATLAS_DIR);
    if (!missing.empty()) {
        // Every sprite would draw as a placeholder: no figure at all is better.
        state.SkipWithError(missing.c_str());
        return;
    }
    texture.build(font);
    render::SceneDrawer drawer{texture, font};
    render::DrawList list;
    const Vec2 size{static_cast<float>(screen.w), static_cast<float>(screen.h)};
    for (auto _ : state) {
        drawer.build(engine.scene(), size, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    char label[48];
    std::snprintf(label, sizeof label, "%dx%d %s", screen.w, screen.h, screen.web ? "web" : "desktop");
    state.SetLabel(label);
    state.counters["coverage"] = render::coverage(list, screen.w, screen.h);
    state.counters["quads"] = static_cast<double>(list.quadCount());
}
BENCHMARK(CoverageOfTheFullScene)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
