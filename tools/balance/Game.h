#pragma once
// The real game in this process, driven through its automation protocol:
// one headless session over an in-memory store, sent one JSON request at a
// time. Frames run only when asked, 1/fps s of game clock each.
//
// A request the session refuses is a fault of the tool or the scene, not of
// the game under test: the first one is kept in error() and the run ends.
#include "platform/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace roadside {
class MemoryStore;
class Scene;
namespace protocol {
class Session;
}
} // namespace roadside

namespace roadside::balance {

class Game {
  public:
    static constexpr int kFps = 60;

    // The lab's wall clock starts here (2026-01-01 00:00 UTC) and moves with
    // the game clock, so a run's save is the same on any day.
    static constexpr std::int64_t kStartUtc = 1'767'225'600;

    // A new game, or the game saved in `save` (a copy is played).
    explicit Game(std::uint64_t seed, const MemoryStore* save = nullptr, std::int64_t nowUtc = kStartUtc);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // "" while every request was answered ok.
    const std::string& error() const { return error_; }

    // The reply; a refused request also sets error().
    nlohmann::json send(const nlohmann::json& request);
    // A registered field of an object (a path or a name), null when refused.
    nlohmann::json get(std::string_view object, std::string_view field);
    long long integer(std::string_view object, std::string_view field);
    // Active objects named exactly so.
    long long count(std::string_view name);

    void frames(int n);
    // A finger down at a pixel (origin bottom left) in the next frame and up
    // in the one after, then lifted away: two frames.
    void tap(Vec2 pixel);

    long long frame() const;
    double time() const;
    Vec2 screenSize() const;
    // The running scene, for looking at what is on screen. Read only.
    const Scene& scene() const;
    // The game ends as a closed game does (the last state saved) and its
    // store is handed over.
    std::shared_ptr<MemoryStore> finish();
    // Where a finger touching the object lands, when the object is what a
    // touch there would hit (or, for a control without a hit area of its own,
    // when nothing else would be hit).
    bool touchPoint(std::string_view path, Vec2& out) const;

  private:
    std::shared_ptr<MemoryStore> store_;
    std::unique_ptr<protocol::Session> session_;
    std::string error_;
};

} // namespace roadside::balance
