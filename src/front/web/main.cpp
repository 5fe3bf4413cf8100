// The web build: the game in a browser page. One frame per animation frame
// of the browser, timed by the real clock; the canvas follows the page size
// at the device pixel ratio; the store commits at the end of every fixed
// step (the engine does that) and when the page is hidden. One tab at a
// time writes the save (SaveLock); another plays unsaved, says so, and when
// the save passes to it reads the save again and restarts the scene from it,
// so nothing it played unsaved overwrites the closed tab's. The game runs in
// a protocol session, as headless does, so that with ?test the page answers
// roadside.send(line) with the same ops; frames there run in real time, so
// "frames" and "seconds" are refused.
#include "backends/online/OnlineServices.h"
#include "backends/openal/AudioOut.h"
#include "front/web/FetchTransport.h"
#include "front/web/GlLife.h"
#include "front/web/Page.h"
#include "front/web/PageInput.h"
#include "front/web/PageLinks.h"
#include "front/web/SaveLock.h"
#include "front/web/WebStore.h"
#include "game/away/awayEarnings.h"
#include "game/economy/saveGame.h"
#include "game/services/LocalServices.h"
#include "game/services/SavedKeys.h"
#include "platform/PlayColumn.h"
#include "platform/SceneData.h"
#include "protocol/OpTable.h"
#include "protocol/Session.h"
#include "render/View.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using namespace roadside;

namespace {

constexpr const char* kCanvas = "#canvas";
// A frame after a long pause (hidden tab, debugger) counts as this long.
constexpr double kMaxFrameSeconds = 0.25;
// Time a frame spends on making the sound clips until they are all made.
constexpr double kAudioWorkSeconds = 0.004;

// The game-services client's keys are its own: any readable value is sound.
savedKeys::Verdict anyValue(std::string_view, const std::optional<StoreValue>& value) {
    return value ? savedKeys::Verdict::Sound : savedKeys::Verdict::Damaged;
}

constexpr const char* kGuestNotice =
    "The game is open in another tab. You can play here, but nothing is saved; "
    "this tab takes over the saved game when the other one closes.";

struct WebGame {
    web::SaveLock lock;
    std::shared_ptr<web::WebStore> store =
        std::make_shared<web::WebStore>("roadside:", "saved game", savedKeys::check, lock);
    // The game-services client keeps its own keys, apart from the saved game.
    web::WebStore servicesStore{"roadside-services:", "game-services data (achievements and scores)",
                                anyValue, lock};
    std::unique_ptr<protocol::Session> session;
    std::unique_ptr<web::PageInput> input;
    web::PageLinks links;
    render::View view;
    openal::AudioOut audio;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    std::unique_ptr<web::GlLife> glLife;
    double lastMs = 0;
    int width = 0, height = 0;
    PlayColumn column;
    bool shown = false;
    bool audioOpened = false;
    bool atlasSettled = false; // the sharper atlas is in, or none will come
    std::string notice;
    // The damage report the player has read (tapped the game since).
    std::string damageSeen;
    std::string reply;

    Engine& engine() { return session->engine(); }
};

WebGame* game = nullptr;

} // namespace

// The advertising client and the online game-services client of the page's
// own origin (roadside-server --site), installed before the scene loads so
// its components find them at start. Served without that API, the client
// is refused at sign-in and the game plays offline.
ROADSIDE_SESSION_SETUP(webServices, session) {
    // The game's log lines are plain console lines, not warnings.
    session.engine().log().echoToStandardOutput(true);
    std::string textsError;
    auto services = std::make_shared<online::OnlineServices>(
        session.engine(), game->servicesStore, gameServicesCatalog(ROADSIDE_ASSET_DIR, &textsError), "",
        std::make_unique<web::FetchTransport>());
    services->games.deviceName = "web browser";
    if (!textsError.empty()) session.engine().log().write(textsError);
    session.keep(services);
}

namespace {

void fitCanvas(WebGame& g) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    if (w != g.width || h != g.height) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        g.width = w;
        g.height = h;
    }
    // The game's screen is its column; a wider page shows the world's
    // scenery at the sides.
    g.column = playColumn(w, h);
    g.engine().input().setScreenSize({static_cast<float>(g.column.width), static_cast<float>(h)});
    double left = 0, top = 0;
    web::page::canvasOrigin(left, top);
    g.input->setGeometry(left, top, cssH, ratio, g.column);
}

std::string damageReport(const WebGame& g) {
    std::string report = g.store->damage();
    if (!g.servicesStore.damage().empty()) report += (report.empty() ? "" : "\n") + g.servicesStore.damage();
    return report;
}

// The notice line: why the game cannot save, that another tab has the save,
// and what was found damaged, until the player taps the game.
void showStoreState(WebGame& g) {
    const std::string* error = &g.store->lastError();
    for (const std::string* t : {&g.store->notice(), &g.servicesStore.lastError(), &g.servicesStore.notice()})
        if (error->empty()) error = t;
    std::string text = *error;
    const auto addLine = [&text](const std::string& line) { text += (text.empty() ? "" : "\n") + line; };
    if (g.store->guest() || g.servicesStore.guest())
        addLine(kGuestNotice);
    else if (std::string damage = damageReport(g); !damage.empty() && damage != g.damageSeen)
        addLine(damage);
    if (text == g.notice) return;
    g.notice = text;
    web::page::showNotice(g.notice);
}

// The save passed to this tab: read it again and rebuild the scene from it
// before anything is written, so what this tab played unsaved is dropped
// and the closed tab's save is what goes on.
void takeOverSave(WebGame& g) {
    g.store->reload();
    g.servicesStore.reload();
    g.engine().reloadNow();
    g.engine().log().write("the saved game passed to this tab");
}

// Sound starts after the first frame: the browser keeps it suspended until
// the first touch or click anyway, and its clips are made a slice a frame.
void openAudio(WebGame& g) {
    g.audioOpened = true;
    if (g.audio.open(ROADSIDE_ASSET_DIR "/music", g.engine().log()))
        g.audio.prepareInSlices(g.engine().scene());
    web::page::unlockSoundOnGesture();
}

void uploadAtlas(const render::FrameTexture::Piece& p) {
    web::page::uploadAtlas(p.x, p.y, p.w, p.h);
}

// Swaps in the page's sharper atlas once it is rasterized (after the first
// frame, which uses a quick small one); false while there is none.
bool takeSharperAtlas(WebGame& g) {
    if (g.atlasSettled) return false;
    int w = 0, h = 0;
    float scale = 0;
    if (!web::page::atlasImage(w, h, scale)) {
        g.atlasSettled = !web::page::atlasPending();
        return false;
    }
    if (auto e = g.view.replaceAtlas(ROADSIDE_ATLAS_DIR, w, h, scale, uploadAtlas); !e.empty())
        g.engine().log().write("sharper atlas not used: " + e);
    else
        g.glLife->atlasChanged(scale);
    g.atlasSettled = true;
    return true;
}

void frame() {
    WebGame& g = *game;
    // Nothing draws while the context is lost; the game plays on, as it
    // does in a hidden tab. A start waits for its context.
    std::string glError;
    const bool draws = g.glLife->ready(g.engine().log(), glError);
    if (!glError.empty()) {
        emscripten_cancel_main_loop();
        web::page::fail((g.shown ? "The game stopped drawing: " : "The game could not start: ") + glError);
        return;
    }
    if (!draws && !g.shown) return;
    const double now = emscripten_get_now();
    const double dt = g.lastMs == 0 ? 1.0 / 60.0 : std::min(kMaxFrameSeconds, (now - g.lastMs) / 1000.0);
    g.lastMs = now;
    fitCanvas(g);
    if ((g.store->guest() || g.servicesStore.guest()) && g.lock.owner()) takeOverSave(g);
    g.engine().frame(static_cast<float>(dt));
    if (g.engine().input().buttonDown() && !g.store->guest()) g.damageSeen = damageReport(g);
    g.audio.sync(g.engine().scene());
    if (draws) g.view.frame(g.engine().scene(), g.width, g.height, g.column.x, g.column.width);
    showStoreState(g);
    if (!g.shown) {
        g.shown = true;
        web::page::firstFrameShown();
    } else if (!draws || !takeSharperAtlas(g)) {
        // One piece of start-up work a frame after the first.
        if (!g.audioOpened)
            openAudio(g);
        else
            g.audio.work(kAudioWorkSeconds);
    }
}

void pageHidden() {
    if (!game) return;
    // The periodic save runs at fixed steps only, and a page that goes may
    // get none before it does: what the game shows goes into the store now.
    // The moment it was last seen goes with it, so the time it stays hidden
    // counts as time away when it is shown again or opened anew.
    for (Component* c : game->engine().scene().liveComponents()) {
        if (auto* save = dynamic_cast<saveGame*>(c); save && save->started()) save->fixedUpdate();
        if (auto* away = dynamic_cast<awayEarnings*>(c); away && away->started()) away->noteSeen();
    }
    game->store->commit();
    // The cloud save goes up now: the page may not come back.
    game->engine().leaving();
    game->servicesStore.commit();
    showStoreState(*game);
}

void textTyped(const char* text) {
    if (game) game->engine().textEntry().replace(text);
}

void textEnded(int submitted) {
    if (!game) return;
    if (submitted)
        game->engine().textEntry().submit();
    else
        game->engine().textEntry().cancel();
}

const char* answer(const char* line) {
    WebGame& g = *game;
    auto request = nlohmann::json::parse(line, nullptr, false);
    const std::string op = request.is_object() && request.contains("op") && request["op"].is_string()
                               ? request["op"].get<std::string>()
                               : std::string();
    if (op == "frames" || op == "seconds")
        g.reply =
            nlohmann::json{{"ok", false},
                           {"error", "'" + op + "' is not available in the page: frames run in real time"}}
                .dump();
    else
        g.reply = g.session->answer(line);
    return g.reply.c_str();
}

// The page made this context already, with these attributes (web/page.js),
// while checking for WebGL; asking again returns it.
bool createContext(WebGame& g) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 1;
    // The renderer uses plain WebGL 1; turning on every extension costs time.
    attrs.enableExtensionsByDefault = EM_FALSE;
    g.gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (g.gl <= 0) return false;
    emscripten_webgl_make_context_current(g.gl);
    return true;
}

} // namespace

int main() {
    game = new WebGame; // lives as long as the page
    WebGame& g = *game;
    std::string error;
    if (!createContext(g)) {
        web::page::fail("This game draws with WebGL, which this browser does not offer or has switched off.");
        return 0;
    }
    protocol::Options options;
    options.seed = static_cast<std::uint64_t>(std::time(nullptr)) ^
                   static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    options.assetDir = ROADSIDE_ASSET_DIR;
    SceneData data;
    float atlasScale = 0;
    error = SceneData::read(options.scene(), data);
    if (error.empty()) {
        g.session = std::make_unique<protocol::Session>(options, g.store, std::move(data));
        error = g.session->startError();
    }
    if (error.empty()) {
        g.engine().services().links = &g.links;
        g.input = std::make_unique<web::PageInput>(g.engine().input(), kCanvas);
        // The page rasterized the atlas from its vectors, small at first.
        int atlasW = 0, atlasH = 0;
        if (!web::page::atlasImage(atlasW, atlasH, atlasScale))
            error = "its pictures could not be loaded. Check the connection and reload";
        else
            error = g.view.loadAssets(ROADSIDE_ASSET_DIR "/fonts/Comfortaa-Bold.ttf", ROADSIDE_ATLAS_DIR,
                                      atlasW, atlasH, atlasScale, g.engine().log());
    }
    g.glLife = std::make_unique<web::GlLife>(g.gl, g.view, ROADSIDE_ATLAS_DIR);
    if (error.empty()) error = g.glLife->started(g.view.initGl(uploadAtlas), atlasScale);
    if (!error.empty()) {
        web::page::fail("The game could not start: " + error);
        return 0;
    }
    g.engine().addReloadHook([] { game->audio.forgetSources(); });
    web::page::onHide(pageHidden);
    // A line the game asks for is typed in the page's own input.
    TextEntry& entry = g.engine().textEntry();
    entry.onOpen = [](const TextEntry::Ask& ask, const std::string& text) {
        web::page::openTextInput(text, static_cast<int>(ask.maxChars), ask.upperCase, textTyped, textEnded);
    };
    entry.onClose = [] { web::page::closeTextInput(); };
    if (web::page::testMode()) web::page::exposeSend(answer);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
