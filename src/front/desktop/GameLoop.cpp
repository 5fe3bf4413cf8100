#include "front/desktop/GameLoop.h"

#include "backends/posix/StopSignals.h"
#include "front/desktop/FramePacer.h"
#include "front/desktop/Notice.h"
#include "front/desktop/Screenshot.h"
#include "front/desktop/Script.h"
#include "front/desktop/Startup.h"
#include "render/Coverage.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace roadside::desktop {
namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "roadside: %s\n", message.c_str());
    return 1;
}

// What the loop counts for --stats. The first frame counts once its pixels
// are done: swapped to the window, or read back for a screenshot.
struct FrameStats {
    long long frames = 0;
    int maxDrawCalls = 0;
    double firstFrameMs = -1;
};

void firstFrameDone(const Options& opt, DesktopGame& g, FrameStats& stats) {
    if (stats.firstFrameMs >= 0) return;
    stats.firstFrameMs = g.since();
    if (opt.stats) printStartTimes(g.times, stats.firstFrameMs);
}

// Elapsed time drives the game (there may be no vsync, as under Xvfb);
// screenshots step a fixed 1/60 s so a seed repeats a picture.
float frameTime(const Options& opt, double now, double last) {
    if (!opt.screenshot.empty() && !opt.realtime) return 1.0f / 60.0f;
    return static_cast<float>(std::clamp(now - last, 0.0, 0.1));
}

// A screenshot draws only its last second (and taps need drawn positions);
// the game before it runs at full speed.
bool drawsThisFrame(const Options& opt, Engine& engine) {
    return opt.screenshot.empty() || !opt.taps.empty() || opt.show || opt.realtime ||
           engine.clock().time() + 1.0f >= opt.after;
}

// A screenshot's game before its picture runs as fast as it can; played
// time (a shown or --realtime game) takes frames at the pacer's rate.
bool paced(const Options& opt) {
    return opt.screenshot.empty() || opt.realtime;
}

bool screenshotDue(const Options& opt, Engine& engine, const FrameStats& stats) {
    return !opt.screenshot.empty() && stats.frames >= opt.frames && engine.clock().time() >= opt.after;
}

// The GL context was lost (a GPU reset): a new one, and every GL object
// made again in it, the atlas read again from its files. "" or why not.
std::string remakeGl(DesktopGame& g) {
    if (auto e = g.window.remakeContext(); !e.empty()) return e;
    return g.view.remakeGl(g.atlasDir);
}

int takeScreenshot(const Options& opt, DesktopGame& g, FrameStats& stats) {
    Picture picture = readPicture(g);
    firstFrameDone(opt, g, stats);
    if (auto e = writeScreenshot(g, picture, opt.screenshot, opt.layout); !e.empty()) return fail(e);
    if (opt.stats)
        std::printf(
            "roadside: %lld frames, first frame after %.1f ms, %d draw calls, %zu quads, coverage %.2f "
            "screens\n",
            stats.frames, stats.firstFrameMs, g.view.renderer().lastDrawCalls(),
            g.view.drawList().quadCount(),
            render::coverage(g.view.drawList(), g.window.contentWidth(), g.window.framebufferHeight()));
    return 0;
}

} // namespace

int runGameLoop(const Options& opt, DesktopGame& g) {
    Engine& engine = *g.engine;
    Window& window = g.window;
    TapScript taps(opt.taps);
    FrameStats stats;
    StoreNotices notices;
    FramePacer pacer;
    const bool pacing = paced(opt);
    double last = window.time();
    bool contextLost = false;
    std::optional<float> loseAt = opt.loseContextAt;
    int exitCode = 0;
    // Closing the window, SIGTERM and SIGINT end the loop after one more
    // whole frame, which takes the input that came before them; the game is
    // saved below.
    for (bool lastFrame = false; !lastFrame;) {
        lastFrame = window.shouldClose() || StopSignals::requested();
        window.poll();
        double now = window.time();
        float dt = frameTime(opt, now, last);
        last = now;
        Vec2 screen{static_cast<float>(window.contentWidth()),
                    static_cast<float>(window.framebufferHeight())};
        if (auto e = taps.beforeFrame(engine, g.view.drawer(), screen); !e.empty()) return fail(e);
        if (loseAt && engine.clock().time() >= *loseAt) {
            contextLost = window.loseContext();
            loseAt.reset();
        }
        if (contextLost) {
            if (auto e = remakeGl(g); !e.empty()) {
                std::fprintf(stderr,
                             "roadside: the graphics stopped (the GPU was reset) and could not start again: "
                             "%s. The game is saved; start it again to play on.\n",
                             e.c_str());
                exitCode = 1;
                break;
            }
            std::fprintf(stderr, "roadside: the graphics were reset; drawing again\n");
            contextLost = false;
        }
        engine.frame(dt);
        notices.frame(engine.scene(), *g.store, g.servicesStore.get());
        g.audio.sync(engine.scene());
        // A minimised window draws nothing; its game goes on, paced.
        bool draw = drawsThisFrame(opt, engine) && !window.hidden();
        if (draw && window.framebufferWidth() > 0 && window.framebufferHeight() > 0)
            g.view.frame(engine.scene(), window.framebufferWidth(), window.framebufferHeight(),
                         window.contentX(), window.contentWidth());
        ++stats.frames;
        stats.maxDrawCalls = std::max(stats.maxDrawCalls, g.view.renderer().lastDrawCalls());
        if (screenshotDue(opt, engine, stats)) return takeScreenshot(opt, g, stats);
        if (draw) {
            contextLost = !window.swap();
            firstFrameDone(opt, g, stats);
        }
        if (pacing) window.sleepUntil(pacer.nextStart(window.time()));
    }
    if (opt.stats)
        std::printf("roadside: %lld frames, first frame after %.1f ms, at most %d draw calls\n", stats.frames,
                    stats.firstFrameMs, stats.maxDrawCalls);
    // The state the last frame left reaches the files before the game exits.
    engine.finish();
    for (PreferenceStore* store : {g.store.get(), g.servicesStore.get()}) {
        if (!store) continue;
        store->commit();
        if (!store->lastError().empty()) std::fprintf(stderr, "roadside: %s\n", store->lastError().c_str());
    }
    return exitCode;
}

} // namespace roadside::desktop
