/*
 * Handles both radio buttons by changing the fields of the radioPlayer on "Main Camera", whose
 * update() then moves on.
 */
#include "game/navigation/radioControls.h"

#include "game/navigation/radioPlayer.h"
#include "platform/Engine.h"

namespace roadside {

ROADSIDE_COMPONENT(radioControlLeft, c) {}
ROADSIDE_COMPONENT(radioControlRight, c) {}

namespace {

radioPlayer* radio(const Component& from) {
    GameObject* cam = from.findObject("Main Camera");
    return cam ? cam->get<radioPlayer>() : nullptr;
}

} // namespace

void radioControlRight::onPress() {
    log().write("push");
    if (radioPlayer* r = radio(*this)) r->nextClip = 0;
}

void radioControlLeft::onPress() {
    log().write("push");
    if (radioPlayer* r = radio(*this)) {
        // Two back, because moving on adds one.
        const std::int64_t back = static_cast<std::int64_t>(r->currentTrack) - 2;
        // From track 3, 1 is stored and update() makes it 2; from track 1, -1 is replaced by 4 and
        // becomes 5.
        r->currentTrack = back >= 0 ? static_cast<std::int32_t>(back) : 4;
        r->nextClip = 0;
    }
}

} // namespace roadside
