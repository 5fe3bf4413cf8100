#pragma once
// A line (or a few lines) of text. fontSize scales the front end's base size.
#include "platform/Component.h"

#include <string>

namespace roadside {

class TextLabel final : public Component {
  public:
    std::string text;
    float fontSize = 1;
    Color color{0.1f, 0.1f, 0.1f, 1};
    std::string align = "center"; // "left", "center" or "right"
    Vec2 size{4, 1};              // box in local units, for alignment and wrapping
    Vec2 offset{0, 0};            // the box's centre from the object's position, local units
    bool bold = false;
    // Texts that name the same group are drawn at one line height, the
    // largest at which every one of them fits its box (shop names, prices).
    std::string group;
    // A copy drawn first, a little below and right, in this colour: the
    // captions' raised look on the buttons (alpha 0: none).
    Color shadow{0, 0, 0, 0};
};

} // namespace roadside
