/*
 * Moves the menu camera sideways toward the x of the chosen position, one frame-sized step at a
 * time.
 */
#include "game/navigation/buttonShop.h"

#include "game/navigation/MenuFeedback.h"
#include "platform/Engine.h"

namespace roadside {

ROADSIDE_COMPONENT(buttonShop, c) {
    c.field("myCam", &buttonShop::myCam)
        .field("speedTransform", &buttonShop::speedTransform)
        .field("numberMenu", &buttonShop::numberMenu);
}

void buttonShop::onStart() {
    rend = gameObject().get<Graphic>();
}

// Callers must have checked myCam. At speed 2, a frame of 0.02 s moves it by 0.04.
void buttonShop::step(float direction) {
    myCam->localPosition.x += direction * speedTransform * clock().deltaTime();
}

void buttonShop::update() {
    if (!myCam) return;
    if (numberMenu == 2) {
        // Home is approached from either side, and the camera comes to rest within one step of 0.
        if (myCam->localPosition.x < 0) step(+1);
        if (numberMenu == 2 && myCam->localPosition.x > 0) step(-1);
    }
    // The test precedes the step, so x can end slightly past the limit: 5.49 becomes 5.53.
    if (numberMenu == 1 && myCam->localPosition.x < 5.5f) step(+1);
    if (numberMenu == 3 && myCam->localPosition.x > -5.5f) step(-1);
}

void buttonShop::onPointerEnter() {
    tint(rend, kMenuGrey);
    numberMenu = 1;
}

void buttonShop::onPointerOver() {
    fade(rend, clock().deltaTime());
}

void buttonShop::onPointerExit() {
    tint(rend, kWhite);
}

} // namespace roadside
