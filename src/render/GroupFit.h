#pragma once
// The line height of each text group (TextLabel::group): the smallest line
// at which every text of the group fits its box, counting every text of it,
// shown or not (a tab page not open), so a group keeps its size whatever is
// in view. Kept from frame to frame: a text is fitted again only when its
// text, font size, box, group or scale on screen changed, and the scene's
// texts are gathered again only when its tree changed (Scene::treeEpoch).
#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace roadside {
class Camera;
class Canvas;
class GameObject;
class Scene;
class TextLabel;
} // namespace roadside

namespace roadside::render {

class GroupFit {
  public:
    // The line height (pixels) at which a text fits its box at `scale`
    // pixels per local unit; below 0 when it draws nothing.
    using Fit = std::function<float(const TextLabel&, Vec2 scale)>;

    // Brings the groups' lines up to date for this frame; `cameras` as
    // projection::cameras gives them.
    void update(const Scene& scene, Vec2 screen, const std::vector<const Camera*>& cameras, const Fit& fit);
    // The group's line height, or null when no text of it fits.
    const float* line(const std::string& group) const;
    // How many texts the last update fitted (the rest kept their fit).
    int fittedLastUpdate() const { return fitted_; }

  private:
    struct Entry {
        std::uint64_t id = 0;
        const GameObject* object = nullptr;
        const TextLabel* label = nullptr;
        const Canvas* canvas = nullptr;
        // What the fit was made of, and its line (below 0: draws nothing).
        bool counted = false;
        std::string text, group;
        float fontSize = 0;
        Vec2 size, scale;
        float line = -1;
    };
    void gather(const Scene& scene);
    bool scaleOf(const Entry& e, Vec2 screen, const std::vector<const Camera*>& cameras, Vec2& out) const;

    std::uint64_t epoch_ = 0;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, float> lines_;
    int fitted_ = 0;
};

} // namespace roadside::render
