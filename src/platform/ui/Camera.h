#pragma once
// An orthographic camera: it looks at its object's world position, shows
// orthographicSize units above and below the centre, draws the listed
// layers into its normalized viewport; higher depth draws later, on top.
#include "platform/Component.h"

#include <string>
#include <vector>

namespace roadside {

class Camera final : public Component {
  public:
    float orthographicSize = 5;
    // Units shown across the viewport; when above 0 it decides instead of
    // orthographicSize, so a panel keeps its width at any screen aspect.
    float width = 0;
    // Units shown from bottom to top; when above 0 together with width, the
    // viewport's height follows the screen's width (from the viewport's
    // bottom, at most to the top of the screen), so a panel keeps its shape
    // on every screen and the rest of the height goes to the cameras below.
    float height = 0;
    // The centre of the view relative to the object's position, in units:
    // the camera object stays where the game moves it, the picture shifts.
    Vec2 offset{0, 0};
    Rect viewport{0, 0, 1, 1};
    int depth = 0;
    std::vector<std::string> layers{"world"};
    Color background{0.55f, 0.78f, 0.95f, 1};
    bool clear = true;

    bool showsLayer(const std::string& layer) const;
    // Half the units shown from bottom to top for a viewport of this aspect
    // (width / height).
    float halfHeight(float aspect) const {
        return width > 0 && aspect > 0 ? width * 0.5f / aspect : orthographicSize;
    }
};

} // namespace roadside
