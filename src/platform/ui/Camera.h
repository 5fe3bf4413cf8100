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
    Rect viewport{0, 0, 1, 1};
    int depth = 0;
    std::vector<std::string> layers{"world"};
    Color background{0.55f, 0.78f, 0.95f, 1};
    bool clear = true;

    bool showsLayer(const std::string& layer) const;
};

} // namespace roadside
