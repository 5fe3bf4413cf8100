#pragma once
// The sold-out marker a shop button shows once it can sell nothing more:
// spawned up and to the left of the button and carried along with it. A
// button shows at most one.
#include "platform/Template.h"

namespace roadside {

class GameObject;

namespace shop {

class SoldOutMarker {
  public:
    // Spawns the marker at (x - 1.5, y + 0.3, 0) from the button's world
    // position and makes it a child of the button, keeping that world
    // position. Does nothing when this button already shows one or has no
    // template.
    void show(GameObject& button, const Template* marker);
    bool shown() const { return shown_; }

  private:
    bool shown_ = false;
};

} // namespace shop
} // namespace roadside
