/*
 * Holds the out-of-line part of the tab template and registers its three instantiations as
 * separate components.
 */
#include "game/navigation/Bookmark.h"

#include "platform/Engine.h"

namespace roadside {

// Works on from the grey set on entry: after half a second red is 0.45 and alpha 0.5.
template <TabPage Shown> void Bookmark<Shown>::onPointerOver() {
    fade(rend, clock().deltaTime());
}

// This body is visible only here, so a further TabPage needs its own line.
template class Bookmark<TabPage::Left>;
template class Bookmark<TabPage::Center>;
template class Bookmark<TabPage::Right>;

ROADSIDE_COMPONENT(bookmarkLeft, c) {
    c.field("keyLeft", &bookmarkLeft::keyLeft)
        .field("keyCenter", &bookmarkLeft::keyCenter)
        .field("keyRight", &bookmarkLeft::keyRight);
}
ROADSIDE_COMPONENT(bookmarkCenter, c) {
    c.field("keyLeft", &bookmarkCenter::keyLeft)
        .field("keyCenter", &bookmarkCenter::keyCenter)
        .field("keyRight", &bookmarkCenter::keyRight);
}
ROADSIDE_COMPONENT(bookmarkRight, c) {
    c.field("keyLeft", &bookmarkRight::keyLeft)
        .field("keyCenter", &bookmarkRight::keyCenter)
        .field("keyRight", &bookmarkRight::keyRight);
}

} // namespace roadside
