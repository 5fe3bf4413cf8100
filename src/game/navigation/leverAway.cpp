/*
 * Restores the lever from the store at start; a click then flips it, saves it and changes the
 * picture.
 */
#include "game/navigation/leverAway.h"

#include "game/away/AwayKeys.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Registry.h"
#include "platform/ui/Graphic.h"

namespace roadside {

ROADSIDE_COMPONENT(leverAway, c) {
    c.field("sprites", &leverAway::sprites).field("isOn", &leverAway::isOn).op("Flip", &leverAway::Flip);
}

namespace {

// The object's own Image wins, then the first found on a direct child; deeper ones are not
// searched.
Graphic* pictureOf(GameObject& o) {
    if (auto* g = o.get<Image>()) return g;
    for (GameObject* c : o.children())
        if (auto* g = c->get<Image>()) return g;
    return nullptr;
}

} // namespace

void leverAway::onStart() {
    // Any nonzero stored value counts as on.
    isOn = store().getInt(away::kLever, away::kLeverDefault) != 0 ? 1 : 0;
    show();
}

void leverAway::onClick() {
    Flip();
}

void leverAway::Flip() {
    isOn = isOn ? 0 : 1;
    store().setInt(away::kLever, isOn);
    show();
}

void leverAway::show() {
    Graphic* g = pictureOf(gameObject());
    const std::size_t look = isOn ? 1 : 0;
    // A missing sprite entry leaves the picture unchanged.
    if (g && look < sprites.size()) g->sprite = sprites[look];
}

} // namespace roadside
