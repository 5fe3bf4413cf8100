/*
 * Ends the radio's wait for the current clip, so its own cycle picks the next track.
 */
#include "game/navigation/radioControlRight.h"

#include "game/navigation/radioPlayer.h"
#include "platform/Engine.h"

namespace roadside {

ROADSIDE_COMPONENT(radioControlRight, c) {}

void radioControlRight::onPress() {
    log().write("push");
    if (radioPlayer* r = findRadioPlayer(*this)) r->nextClip = 0;
}

} // namespace roadside
