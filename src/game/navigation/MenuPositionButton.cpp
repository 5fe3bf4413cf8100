/*
 * Writes a menu position into the buttonShop component when the pointer enters; that component's
 * update() then moves the camera.
 */
#include "game/navigation/MenuPositionButton.h"

#include "game/navigation/buttonShop.h"
#include "platform/Engine.h"

namespace roadside {

template <std::int32_t Position> void MenuPositionButton<Position>::onStart() {
    rend = gameObject().template get<Graphic>();
}

template <std::int32_t Position> void MenuPositionButton<Position>::onPointerEnter() {
    if (GameObject* o = findObject("ButtonShop"))
        if (auto* menu = o->get<buttonShop>()) menu->numberMenu = Position;
    // The tint does not depend on finding the menu.
    tint(rend, kMenuGrey);
}

template <std::int32_t Position> void MenuPositionButton<Position>::onPointerOver() {
    fade(rend, clock().deltaTime());
}

// The bodies are not in the header, so another position needs its own line here.
template class MenuPositionButton<2>;
template class MenuPositionButton<3>;

ROADSIDE_COMPONENT(buttonHome, c) {}
ROADSIDE_COMPONENT(buttonSetting, c) {}

} // namespace roadside
