#pragma once
// A screen-space canvas: its descendants are laid out in reference pixels
// (scaled to fit the screen) from their top-level anchor, drawn above every
// camera, higher sortOrder on top.
#include "platform/Component.h"

namespace roadside {

class Canvas final : public Component {
  public:
    Vec2 referenceSize{540, 960};
    int sortOrder = 0;
};

} // namespace roadside
