#pragma once
// The home and settings menu buttons `buttonHome` and `buttonSetting`: one
// logic, two classes. Entering one asks the menu on "ButtonShop" for its
// position (2 home, 3 settings).
#include "game/navigation/MenuFeedback.h"
#include "platform/Component.h"

#include <cstdint>

namespace roadside {

template <std::int32_t Position> class MenuPositionButton final : public Component {
  public:
    void onStart() override;
    void onPointerEnter() override;
    void onPointerOver() override;
    void onPointerExit() override { tint(rend, kWhite); }

  private:
    Graphic* rend = nullptr;
};

using buttonHome = MenuPositionButton<2>;
using buttonSetting = MenuPositionButton<3>;

} // namespace roadside
