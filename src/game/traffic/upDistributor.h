#pragma once
// On every dispenser: shows the look of the current dispenser upgrade level.
#include "platform/Component.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roadside {

class upDistributor final : public Component {
  public:
    std::vector<std::string> m_Sprite;
    std::int32_t m_SpriteNumber = 0;

    void onStart() override;
    void update() override;

  private:
    SpriteRenderer* spriteR_ = nullptr;
};

} // namespace roadside
