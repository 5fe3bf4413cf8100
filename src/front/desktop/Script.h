#pragma once
// Scripted changes for screenshots and tests: field values set after the
// scene loads, and clicks at given moments of game time.
#include "front/desktop/Options.h"
#include "platform/Math.h"

#include <string>
#include <vector>

namespace roadside {
class Engine;
class Scene;
namespace render {
class SceneDrawer;
}
} // namespace roadside

namespace roadside::desktop {

// "PATH.position" takes [x, y, z]; "PATH#Class.field" any value the field
// takes in scene data. Returns "" or what went wrong.
std::string applySet(Scene& scene, const std::string& target, const std::string& value);

// Calls the registered operation "PATH#Class.Operation" (e.g.
// "BonusGrant#rewardForAds.MyBonusExp"). Returns "" or what went wrong.
std::string applyCall(Scene& scene, const std::string& target);

class TapScript {
  public:
    explicit TapScript(std::vector<Options::Tap> taps) : taps_(std::move(taps)) {}
    // Queues the press of every tap that is due and the release of the one
    // pressed last frame. Object taps aim at the middle of where the object
    // was last drawn. Returns "" or what went wrong.
    std::string beforeFrame(Engine& engine, const render::SceneDrawer& drawer, Vec2 screen);

  private:
    std::vector<Options::Tap> taps_;
    std::vector<Vec2> releases_;
};

} // namespace roadside::desktop
