#pragma once
// Turns the frame's pointer transitions into object events: press, release,
// click, enter, over, exit and drags, delivered to the topmost object whose
// hit area holds the pointer. Canvases come before cameras; within them,
// higher order and later creation win.
#include "platform/Input.h"

#include <cstdint>
#include <optional>

namespace roadside {

class Scene;
class GameObject;

class PointerDispatch {
  public:
    // Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10;

    void deliver(Scene& scene, const Input& input);
    // The topmost hit object at a pixel, or null.
    GameObject* hit(const Scene& scene, Vec2 screen, Vec2 pixel) const;
    // Forget every object (the scene was rebuilt).
    void reset();

    std::uint64_t pressedId() const { return pressed_; }
    std::uint64_t hoveredId() const { return hovered_; }

  private:
    void setHover(Scene& scene, std::uint64_t id);
    void press(Scene& scene, Vec2 p);
    void release(Scene& scene, Vec2 p);

    std::uint64_t hovered_ = 0;
    std::uint64_t pressed_ = 0;
    std::uint64_t dragTarget_ = 0;
    bool dragging_ = false;
    Vec2 pressPosition_;
    Vec2 lastDragPosition_;
    Vec2 screen_;
};

} // namespace roadside
