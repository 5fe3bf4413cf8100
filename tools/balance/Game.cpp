/*
 * Wraps a protocol session so that tools can drive the game with JSON requests in the same
 * process. Most calls go through send, which keeps the first failure in error_ and answers
 * failures with an empty object, so callers read defaults and check error() when it suits them.
 * Clock, screen and scene are read straight from the engine.
 */
#include "balance/Game.h"

#include "backends/posix/DataPaths.h"
#include "platform/GameObject.h"
#include "platform/MemoryStore.h"
#include "platform/Projection.h"
#include "protocol/Session.h"

namespace roadside::balance {

Game::Game(std::uint64_t seed, const MemoryStore* save, std::int64_t nowUtc)
    : store_(save ? std::make_shared<MemoryStore>(*save) : std::make_shared<MemoryStore>()) {
    protocol::Options options;
    options.seed = seed;
    options.now = nowUtc;
    options.fps = kFps;
    DataPaths paths;
    if (auto e = findDataPaths(paths); !e.empty()) {
        error_ = e;
        // These early returns leave session_ null, which is why later methods test it; a scene
        // that fails to load keeps its session but sets error_ as well.
        return;
    }
    options.assetDir = paths.assets;
    SceneData data;
    if (auto e = SceneData::read(options.scene(), data); !e.empty()) {
        error_ = "the scene does not read: " + e;
        return;
    }
    session_ = std::make_unique<protocol::Session>(options, store_, std::move(data));
    session_->engine().log().setEcho(false);
    if (!session_->startError().empty()) error_ = "the scene does not load: " + session_->startError();
}

Game::~Game() = default;

nlohmann::json Game::send(const nlohmann::json& request) {
    if (!session_) return nlohmann::json::object();
    // With exceptions turned off, a malformed reply comes back as a discarded value and is handled
    // like a refused request.
    nlohmann::json reply = nlohmann::json::parse(session_->answer(request.dump()), nullptr, false);
    if (reply.is_discarded() || !reply.value("ok", false)) {
        if (error_.empty())
            error_ = request.dump() + " -> " + (reply.is_discarded() ? "no JSON reply" : reply.dump());
        return nlohmann::json::object();
    }
    return reply;
}

nlohmann::json Game::get(std::string_view object, std::string_view field) {
    return send({{"op", "get"}, {"object", object}, {"field", field}}).value("value", nlohmann::json());
}

long long Game::integer(std::string_view object, std::string_view field) {
    nlohmann::json v = get(object, field);
    return v.is_number() ? v.get<long long>() : 0;
}

long long Game::count(std::string_view name) {
    return send({{"op", "count"}, {"object", name}}).value("value", 0LL);
}

void Game::frames(int n) {
    if (n > 0) send({{"op", "frames"}, {"n", n}});
}

void Game::tap(Vec2 pixel) {
    send({{"op", "tap"}, {"x", pixel.x}, {"y", pixel.y}});
    // The finger leaves the glass: a touch screen has no hover between
    // touches (the web front end does the same at the end of a touch). The
    // protocol's pointer stays, like a mouse's, and would hover the control.
    if (session_) session_->engine().input().setPointerPresent(false);
}

long long Game::frame() const {
    return session_ ? session_->engine().clock().frameCount() : 0;
}

double Game::time() const {
    return session_ ? session_->engine().clock().preciseTime() : 0;
}

Vec2 Game::screenSize() const {
    return session_ ? session_->engine().input().screenSize() : Vec2{};
}

// Ends the engine first and then hands out the store that the session has been sharing, which is
// what a later game can start from.
std::shared_ptr<MemoryStore> Game::finish() {
    if (session_) session_->engine().finish();
    return store_;
}

const Scene& Game::scene() const {
    return session_->engine().scene();
}

bool Game::touchPoint(std::string_view path, Vec2& out) const {
    if (!session_) return false;
    Engine& engine = session_->engine();
    const Scene& scene = engine.scene();
    const std::string p(path);
    const GameObject* o = scene.findPath(p);
    if (!o || o->destroyed() || !o->activeInHierarchy()) return false;
    const Vec2 screen = screenSize();
    auto at = projection::touchPoint(scene, *o, screen);
    if (!at) return false;
    const GameObject* hit = engine.pointer().hit(scene, screen, *at);
    // A hit counts if it lands on the object or on one of its descendants, found by walking up the
    // parents. Hitting nothing is accepted only for an object without a hit area of its own;
    // something else in front makes the point unusable, and out stays unchanged.
    bool mine = !hit && !o->hitArea;
    for (const GameObject* h = hit; h && !mine; h = h->parent())
        mine = h == o;
    if (!mine) return false;
    out = *at;
    return true;
}

} // namespace roadside::balance
