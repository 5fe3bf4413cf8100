/*
 * The first interval is drawn in onStart(), so no car appears at once. From then on update()
 * refreshes the upper bound from the station's bonus before it tests the deadline, so a changed
 * bonus counts in the next draw and leaves the running interval alone.
 */
#include "game/traffic/generator.h"

#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(generator, c) {
    c.field("losObiekt", &generator::losObiekt)
        .field("autoObiekt", &generator::autoObiekt)
        .field("timer", &generator::timer)
        .field("nextTimer", &generator::nextTimer)
        .field("minTime", &generator::minTime)
        .field("maxTime", &generator::maxTime)
        .field("currentTime", &generator::currentTime);
}

void generator::onStart() {
    // Keeps the unshortened maximum as a fixed base, so the bonus subtracted every frame doesn't
    // pile up: 17 with a bonus of 3 stays at 14.
    currentTime = maxTime;
    drawInterval();
}

void generator::drawInterval() {
    nextTimer = random().range(minTime, maxTime);
    timer = clock().time() + nextTimer;
}

void generator::update() {
    if (priceUp* p = findPriceUp(*this)) {
        // The car businesses' levels whole and their upgrades at a tenth.
        const std::int32_t s = stationKeys::bonusSum(*p, stationKeys::BonusGroup::Car, 10);
        maxTime = currentTime - static_cast<float>(s);
    }
    if (timer < clock().time()) {
        drawInterval();
        losObiekt = random().range(0, static_cast<int>(autoObiekt.size()));
        // An empty list or a null template spawns nothing, though the next interval is already
        // drawn.
        if (losObiekt < static_cast<int>(autoObiekt.size()) &&
            autoObiekt[static_cast<std::size_t>(losObiekt)])
            scene().spawn(*autoObiekt[static_cast<std::size_t>(losObiekt)], gameObject().worldPosition());
    }
}

} // namespace roadside
