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
