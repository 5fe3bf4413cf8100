/*
 * Schedules its object's removal once, at start, so destrTime must be set before then.
 */
#include "game/scenery/destructionTime.h"

#include "platform/Engine.h"

namespace roadside {

ROADSIDE_COMPONENT(destructionTime, c) {
    c.field("destrTime", &destructionTime::destrTime);
}

void destructionTime::onStart() {
    scene().destroy(gameObject(), destrTime);
}

} // namespace roadside
