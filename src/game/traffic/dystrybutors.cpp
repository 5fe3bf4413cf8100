/*
 * Places dispensers in a column, the saved number at creation and another when dystrCount is
 * raised from outside. firstDystrPos is the next free position and moves on with each placement.
 */
#include "game/traffic/dystrybutors.h"

#include "game/station/StationKeys.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

#include <algorithm>

namespace roadside {

ROADSIDE_COMPONENT(dystrybutors, c) {
    c.field("dystrCount", &dystrybutors::dystrCount)
        .field("currentDystrCount", &dystrybutors::currentDystrCount)
        .field("dystrTemplate", &dystrybutors::dystrTemplate)
        .field("firstDystrPos", &dystrybutors::firstDystrPos);
}

void dystrybutors::onCreate() {
    dystrCount = store().getInt(stationKeys::kDistributors, stationKeys::kDistributorsInitial);
    for (std::int32_t i = 0; i < std::min(dystrCount, kMaxPlaced); ++i)
        place();
    // Marks the loaded count as handled; otherwise the first update would place one more.
    currentDystrCount = dystrCount;
}

void dystrybutors::update() {
    if (currentDystrCount < dystrCount) {
        currentDystrCount = dystrCount;
        place();
    }
}

void dystrybutors::place() {
    // The cap limits only what is placed; dystrCount may go higher and still sets the price.
    if (placed_ >= kMaxPlaced) return;
    ++placed_;
    if (dystrTemplate) scene().spawn(*dystrTemplate, {-12, firstDystrPos, 0});
    firstDystrPos -= 1.9f;
}

} // namespace roadside
