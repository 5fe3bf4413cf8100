#pragma once
// Gives a new car one of its looks at random.
#include "platform/Component.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roadside {

class autoTexture final : public Component {
  public:
    ObjectRef<SpriteRenderer> spriteR;
    std::vector<std::string> my_Sprite;
    std::int32_t my_SpriteLength = 0;

    void onStart() override;
};

} // namespace roadside
