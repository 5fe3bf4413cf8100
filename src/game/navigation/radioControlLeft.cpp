/*
 * Steps the radio back by rewriting its track number and ending its wait.
 */
#include "game/navigation/radioControlLeft.h"

#include "game/navigation/radioPlayer.h"
#include "platform/Engine.h"

namespace roadside {

ROADSIDE_COMPONENT(radioControlLeft, c) {}

void radioControlLeft::onPress() {
    log().write("push");
    if (radioPlayer* r = findRadioPlayer(*this)) {
        // Two back, because moving on adds one.
        const std::int64_t back = static_cast<std::int64_t>(r->currentTrack) - 2;
        // From track 1, 4 is stored and update() raises it to 5; from 2, 0 becomes 1.
        r->currentTrack = back >= 0 ? static_cast<std::int32_t>(back) : 4;
        r->nextClip = 0;
    }
}

} // namespace roadside
