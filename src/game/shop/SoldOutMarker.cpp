/*
 * Spawns a button's sold-out marker and attaches it, remembering success so that repeated calls
 * add no second one.
 */
#include "game/shop/SoldOutMarker.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace roadside::shop {

void SoldOutMarker::show(GameObject& button, const Template* marker) {
    if (shown_ || !marker) return;
    Vec3 at = button.worldPosition();
    GameObject* made = button.scene().spawn(*marker, {at.x - 1.5f, at.y + 0.3f, 0});
    // A failed spawn leaves shown_ false, so a later call tries again.
    if (!made) return;
    made->setParent(&button, true);
    shown_ = true;
}

} // namespace roadside::shop
