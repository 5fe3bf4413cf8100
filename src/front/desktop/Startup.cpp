#include "front/desktop/Startup.h"

#include "backends/online/CurlTransport.h"
#include "backends/online/ServicesSetting.h"

#include "backends/posix/DataPaths.h"
#include "backends/posix/PrivateFile.h"
#include "backends/posix/StorePath.h"
#include "backends/posix/UserName.h"
#include "backends/sqlite/SqliteStore.h"
#include "front/desktop/Script.h"
#include "platform/MemoryStore.h"

#include <cstdio>

namespace roadside::desktop {
namespace {

std::unique_ptr<PreferenceStore> openStore(bool memory) {
    if (!memory) {
        std::string path = defaultStorePath();
        if (!path.empty()) return std::make_unique<SqliteStore>(path);
        std::fprintf(stderr, "roadside: no home folder: this game will not be saved\n");
    }
    return std::make_unique<MemoryStore>();
}

// The local game-services client keeps achievements and scores in a file of
// its own beside the saved game, so wiping the game keeps them. It shares
// the saved game's lock, taken when that opened: the copy that saves the
// game is the one that keeps these.
std::unique_ptr<PreferenceStore> openServicesStore(bool memory, const PreferenceStore& save) {
    std::string dir = memory ? std::string() : storeDirectory();
    const auto* saved = dynamic_cast<const SqliteStore*>(&save);
    if (dir.empty() || !saved) return std::make_unique<MemoryStore>();
    auto store = std::make_unique<SqliteStore>(dir + "/services.sqlite",
                                               "game-services store (services.sqlite)", saved->lock());
    makePrivate(dir + "/services.sqlite"); // it holds the sign-in token of the online provider
    return store;
}

// Takes the context the GL threads made into the window, or makes one
// through GLFW when they could not.
std::string bindGl(DesktopGame& g) {
    GlStart& gl = g.times.threads;
    if (!gl.assets.empty()) return gl.assets;
    for (auto& line : g.assetLog.drain())
        g.engine->log().write(line);
    g.view.drawer().setLog(&g.engine->log());
    if (!gl.gl.empty()) return gl.gl;
    std::string noEgl = gl.context;
    if (noEgl.empty()) noEgl = g.window.adopt(std::move(g.egl));
    if (noEgl.empty()) {
        g.view.texture().releasePixels();
        return "";
    }
    // No EGL here (or it cannot draw into this window): GLFW makes the
    // context, and the GL set-up runs now.
    g.engine->log().write("EGL: " + noEgl + "; the window makes its own context");
    g.egl.reset();
    if (auto e = g.window.makeContext(); !e.empty()) return e;
    return g.view.initGl();
}

} // namespace

std::string startGame(const Options& opt, DesktopGame& g) {
    EglContext::allowThreads();
    bool shooting = !opt.screenshot.empty();
    g.view.drawer().recordBounds(!opt.layout.empty() || !opt.taps.empty());
    g.view.drawer().skip(opt.skip);
    g.assetLog.setEcho(false);
    DataPaths paths;
    if (auto e = findDataPaths(paths); !e.empty()) return e;
    std::string atlasDir = opt.atlas.empty() ? paths.atlas : opt.atlas;
    g.atlasDir = atlasDir;
    g.egl = std::make_unique<EglContext>();
    g.glStart = startGl(
        *g.egl, g.view,
        [&g, atlasDir, font = paths.assets + "/fonts/Comfortaa-Bold.ttf"] {
            return g.view.loadAssets(font, atlasDir, g.assetLog);
        },
        [&g] { return g.since(); });

    std::string scenePath = opt.scene.empty() ? paths.assets + "/scene/main.json" : opt.scene;
    SceneData data;
    if (auto e = SceneData::read(scenePath, data); !e.empty()) return e;
    g.store = openStore(opt.memoryStore || shooting);
    g.engine =
        std::make_unique<Engine>(*g.store, opt.seed.value_or(static_cast<unsigned long long>(
                                               std::chrono::system_clock::now().time_since_epoch().count())));
    Engine& engine = *g.engine;
    if (auto e =
            g.window.open("Roadside", opt.width, opt.height, !shooting || opt.show, engine.input(), false);
        !e.empty())
        return e;
    g.window.text = &engine.textEntry();
    g.window.setIcon(paths.icons + "/icon-192.png");
    g.times.window = g.since();

    // The outside services go in before the scene loads, so its components
    // find them at start.
    g.servicesStore = openServicesStore(opt.memoryStore || shooting, *g.store);
    // The server named by --services or kept from an earlier start (a
    // screenshot's store is in memory, so only --services names one there).
    std::string urlError;
    const std::string url = online::chooseServicesUrl(*g.store, opt.services, urlError);
    if (!urlError.empty()) return urlError;
    // A screenshot reads neither the wall clock nor the account: earned
    // achievements and posted scores show a fixed date and player, so a seed
    // draws the same rows on any day and machine.
    const std::string player = shooting ? std::string("Player") : systemUserName();
    if (url.empty()) {
        g.services = std::make_unique<LocalServices>(engine, *g.servicesStore, paths.assets, player);
        if (shooting) g.services->games.today = [] { return std::string("2026-01-01"); };
        if (!g.services->textsError.empty()) engine.log().write(g.services->textsError);
    } else {
        std::string textsError;
        g.onlineServices = std::make_unique<online::OnlineServices>(
            engine, *g.servicesStore, gameServicesCatalog(paths.assets, &textsError), player,
            std::make_unique<online::CurlTransport>(url, online::Timeouts{}));
        g.onlineServices->games.deviceName = "desktop";
        g.onlineServices->games.settleOnLeave = 3;
        if (!textsError.empty()) engine.log().write(textsError);
        engine.log().write("game services: " + url);
    }
    engine.services().links = &g.links;

    if (auto e = engine.load(std::move(data)); !e.empty()) return "broken scene: " + e;
    for (auto& [target, value] : opt.sets)
        if (auto e = applySet(engine.scene(), target, value); !e.empty()) return e;
    for (auto& target : opt.calls)
        if (auto e = applyCall(engine.scene(), target); !e.empty()) return e;
    g.times.scene = g.since();
    if (!opt.muted && g.audio.open(paths.assets + "/music", engine.log())) g.audio.prepare(engine.scene());
    engine.addReloadHook([&g] { g.audio.forgetSources(); });
    g.times.audio = g.since();

    g.times.threads = g.glStart.get();
    g.times.ready = g.since();
    if (auto e = bindGl(g); !e.empty()) return e;
    g.times.gl = g.since();
    return "";
}

void printStartTimes(const StartTimes& t, double firstFrameMs) {
    const GlStart& gl = t.threads;
    std::printf("roadside: window %.0f ms, scene %.0f ms, audio %.0f ms; GL threads: context %.0f ms, "
                "then shaders %.0f ms, then atlas on the GPU %.0f ms; waited %.0f ms, window bound %.0f "
                "ms, first frame %.0f ms\n",
                t.window, t.scene - t.window, t.audio - t.scene, gl.contextAt, gl.assetsAt - gl.contextAt,
                gl.glAt - gl.assetsAt, t.ready - t.audio, t.gl - t.ready, firstFrameMs - t.gl);
}

} // namespace roadside::desktop
