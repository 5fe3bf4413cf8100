#pragma once
// The shop menu button on "ButtonShop". It also pans the menu camera `myCam`
// toward the requested position: shop (x 5.5), home (0) or settings (-5.5);
// the home and settings buttons set `numberMenu` here.
#include "platform/Component.h"

#include <cstdint>

namespace roadside {

class Graphic;

class buttonShop final : public Component {
  public:
    ObjectRef<GameObject> myCam;
    float speedTransform = 2;
    std::int32_t numberMenu = 1; // 1 shop, 2 home, 3 settings

    void onStart() override;
    void update() override;
    void onPointerEnter() override;
    void onPointerOver() override;
    void onPointerExit() override;

  private:
    void step(float direction);
    Graphic* rend = nullptr;
};

} // namespace roadside
