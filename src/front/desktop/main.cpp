// The desktop game: a GLFW window, the GLES2 renderer, OpenAL sound and the
// SQLite saved game around the engine. `--headless` runs the automation
// protocol instead, without a window.
#include "front/desktop/AudioOut.h"
#include "front/desktop/EglContext.h"
#include "front/desktop/GlStart.h"
#include "front/desktop/Notice.h"
#include "front/desktop/Options.h"
#include "front/desktop/Script.h"
#include "front/desktop/Window.h"
#include "front/headless/RunHeadless.h"
#include "game/services/LocalServices.h"
#include "platform/Engine.h"
#include "platform/MemoryStore.h"
#include "platform/SystemLinkOpener.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StorePath.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "render/Png.h"
#include "render/View.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace roadside;

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "roadside: %s\n", message.c_str());
    return code;
}

int runHeadlessWithout(int argc, char** argv, const char* flag) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::string(argv[i]) != flag) args.push_back(argv[i]);
    args.push_back(nullptr);
    return runHeadless(static_cast<int>(args.size()) - 1, args.data());
}

std::unique_ptr<PreferenceStore> openStore(bool memory) {
    if (!memory) {
        std::string path = defaultStorePath();
        if (!path.empty()) return std::make_unique<SqliteStore>(path);
        std::fprintf(stderr, "roadside: no home folder: this game will not be saved\n");
    }
    return std::make_unique<MemoryStore>();
}

// The local game-services client keeps achievements and scores in a file of
// its own beside the saved game, so wiping the game keeps them.
std::unique_ptr<PreferenceStore> openServicesStore(bool memory) {
    std::string dir = memory ? std::string() : storeDirectory();
    if (!dir.empty()) return std::make_unique<SqliteStore>(dir + "/services.sqlite");
    return std::make_unique<MemoryStore>();
}

// Where each object was drawn, in PNG pixels (origin top left), with the
// text of its label: render tests look for pixels there.
std::string writeLayout(const std::string& path, const Scene& scene, const render::SceneDrawer& drawer,
                        int originX, int h) {
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& d : drawer.drawn()) {
        const GameObject* o = scene.byId(d.id);
        if (!o) continue;
        nlohmann::json entry = {{"path", o->path()},
                                {"rect",
                                 {d.pixels.x + static_cast<float>(originX),
                                  static_cast<float>(h) - d.pixels.y - d.pixels.h, d.pixels.w, d.pixels.h}}};
        if (auto* t = o->get<TextLabel>()) entry["text"] = t->text;
        if (auto* g = o->get<Graphic>()) entry["sprite"] = g->sprite;
        objects.push_back(std::move(entry));
    }
    std::ofstream out(path);
    out << nlohmann::json{{"objects", objects}}.dump(1) << "\n";
    return out ? "" : path + ": cannot write";
}

} // namespace

int main(int argc, char** argv) {
    auto startedAt = std::chrono::steady_clock::now();
    desktop::Options opt;
    bool help = false;
    if (auto e = desktop::parseOptions(argc, argv, opt, help); !e.empty())
        return fail(e + "\n" + desktop::usage(), 2);
    if (help) {
        std::fputs(desktop::usage(), stdout);
        return 0;
    }
    if (opt.headless) return runHeadlessWithout(argc, argv, "--headless");

    desktop::EglContext::allowThreads();
    auto since = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startedAt)
            .count();
    };

    bool shooting = !opt.screenshot.empty();
    // The GL side starts on threads of its own (see GlStart.h) while this
    // one opens the window and loads the scene; then the context moves
    // here, into the window.
    render::View view;
    view.drawer().recordBounds(!opt.layout.empty() || !opt.taps.empty());
    view.drawer().skip(opt.skip);
    Log assetLog;
    assetLog.setEcho(false);
    std::string atlasDir = opt.atlas.empty() ? ROADSIDE_ATLAS_DIR : opt.atlas;
    auto egl = std::make_unique<desktop::EglContext>();
    auto glStart = desktop::startGl(
        *egl, view,
        [&] { return view.loadAssets(ROADSIDE_ASSET_DIR "/fonts/Comfortaa-Bold.ttf", atlasDir, assetLog); },
        since);

    std::string scenePath = opt.scene.empty() ? ROADSIDE_ASSET_DIR "/scene/main.json" : opt.scene;
    SceneData data;
    if (auto e = SceneData::read(scenePath, data); !e.empty()) return fail(e);
    desktop::Window window;
    std::unique_ptr<PreferenceStore> store = openStore(opt.memoryStore || shooting);
    Engine engine(*store, opt.seed.value_or(static_cast<unsigned long long>(
                              std::chrono::system_clock::now().time_since_epoch().count())));
    if (auto e = window.open("Roadside", opt.width, opt.height, !shooting || opt.show, engine.input(), false);
        !e.empty())
        return fail(e);
    window.setIcon(ROADSIDE_ICON_DIR "/icon-192.png");
    double tWindow = since();

    // The outside services go in before the scene loads, so its components
    // find them at start.
    std::unique_ptr<PreferenceStore> servicesStore = openServicesStore(opt.memoryStore || shooting);
    // A screenshot reads neither the wall clock nor the account: earned
    // achievements and posted scores show a fixed date and player, so a seed
    // draws the same rows on any day and machine.
    LocalServices services(engine, *servicesStore, ROADSIDE_ASSET_DIR,
                           shooting ? std::string("Player") : systemUserName());
    if (shooting) services.games.today = [] { return std::string("2026-01-01"); };
    if (!services.textsError.empty()) engine.log().write(services.textsError);
    SystemLinkOpener links;
    engine.services().links = &links;

    if (auto e = engine.load(std::move(data)); !e.empty()) return fail("broken scene: " + e);
    if (auto* sqlite = dynamic_cast<SqliteStore*>(store.get()); sqlite && !sqlite->notice().empty())
        desktop::showNotice(engine.scene(), sqlite->notice());
    for (auto& [target, value] : opt.sets)
        if (auto e = desktop::applySet(engine.scene(), target, value); !e.empty()) return fail(e);
    double tScene = since();
    desktop::AudioOut audio;
    if (!opt.muted && audio.open(ROADSIDE_ASSET_DIR "/music", engine.log())) audio.prepare(engine.scene());
    engine.addReloadHook([&] { audio.forgetSources(); });
    double tAudio = since();

    desktop::GlStart gl = glStart.get();
    double tReady = since();
    if (!gl.assets.empty()) return fail(gl.assets);
    for (auto& line : assetLog.drain())
        engine.log().write(line);
    view.drawer().setLog(&engine.log());
    if (!gl.gl.empty()) return fail(gl.gl);
    std::string noEgl = gl.context;
    if (noEgl.empty()) noEgl = window.adopt(std::move(egl));
    if (noEgl.empty()) {
        view.texture().releasePixels();
    } else {
        // No EGL here (or it cannot draw into this window): GLFW makes the
        // context, and the GL set-up runs now.
        engine.log().write("EGL: " + noEgl + "; the window makes its own context");
        egl.reset();
        if (auto e = window.makeContext(); !e.empty()) return fail(e);
        if (auto e = view.initGl(); !e.empty()) return fail(e);
    }
    double tGl = since();
    desktop::TapScript taps(opt.taps);

    // The first frame counts once its pixels are done: swapped to the
    // window, or read back for a screenshot.
    double firstFrameMs = -1;
    auto firstFrameShown = [&] {
        if (firstFrameMs >= 0) return;
        firstFrameMs = since();
        if (opt.stats)
            std::printf(
                "roadside: window %.0f ms, scene %.0f ms, audio %.0f ms; GL threads: context %.0f ms, "
                "then shaders %.0f ms, then atlas on the GPU %.0f ms; waited %.0f ms, window bound %.0f "
                "ms, first frame %.0f ms\n",
                tWindow, tScene - tWindow, tAudio - tScene, gl.contextAt, gl.assetsAt - gl.contextAt,
                gl.glAt - gl.assetsAt, tReady - tAudio, tGl - tReady, firstFrameMs - tGl);
    };
    double last = window.time();
    long long frames = 0;
    int maxDrawCalls = 0;
    while (!window.shouldClose()) {
        window.poll();
        double now = window.time();
        // Elapsed time drives the game (there may be no vsync, as under
        // Xvfb); screenshots step a fixed 1/60 s so a seed repeats a picture.
        float dt =
            shooting && !opt.realtime ? 1.0f / 60.0f : static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        Vec2 fb{static_cast<float>(window.contentWidth()), static_cast<float>(window.framebufferHeight())};
        if (auto e = taps.beforeFrame(engine, view.drawer(), fb); !e.empty()) return fail(e);
        engine.frame(dt);
        audio.sync(engine.scene());
        // A screenshot draws only its last second (and taps need drawn
        // positions); the game before it runs at full speed.
        bool draw = !shooting || !opt.taps.empty() || opt.show || opt.realtime ||
                    engine.clock().time() + 1.0f >= opt.after;
        if (draw && window.framebufferWidth() > 0 && window.framebufferHeight() > 0)
            view.frame(engine.scene(), window.framebufferWidth(), window.framebufferHeight(),
                       window.contentX(), window.contentWidth());
        ++frames;
        maxDrawCalls = std::max(maxDrawCalls, view.renderer().lastDrawCalls());
        if (shooting && frames >= opt.frames && engine.clock().time() >= opt.after) {
            int w = window.framebufferWidth(), h = window.framebufferHeight();
            auto pixels = view.renderer().readPixels(w, h);
            firstFrameShown();
            auto e = render::writePng(opt.screenshot, w, h, pixels);
            if (!e.empty()) return fail(e);
            if (!opt.layout.empty())
                if (auto le = writeLayout(opt.layout, engine.scene(), view.drawer(), window.contentX(), h);
                    !le.empty())
                    return fail(le);
            if (opt.stats)
                std::printf("roadside: %lld frames, first frame after %.1f ms, %d draw calls, %zu quads\n",
                            frames, firstFrameMs, view.renderer().lastDrawCalls(),
                            view.drawList().quadCount());
            return 0;
        }
        if (draw) {
            window.swap();
            firstFrameShown();
        }
    }
    if (opt.stats)
        std::printf("roadside: %lld frames, first frame after %.1f ms, at most %d draw calls\n", frames,
                    firstFrameMs, maxDrawCalls);
    return 0;
}
