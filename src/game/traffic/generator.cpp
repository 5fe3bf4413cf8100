/*
 * Runs a countdown against the game clock and spawns a random template when it ends. The station
 * counters in priceUp set the upper end of the interval anew on every update, but a countdown
 * already running keeps the length it was drawn with.
 */
#include "game/traffic/generator.h"

#include "game/economy/SafeMath.h"
#include "game/economy/priceUp.h"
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
    // Keeps the configured longest interval, since update overwrites maxTime.
    currentTime = maxTime;
    drawInterval();
}

void generator::drawInterval() {
    nextTimer = random().range(minTime, maxTime);
    timer = clock().time() + nextTimer;
}

void generator::update() {
    if (priceUp* p = findPriceUp(*this)) {
        // Summed in 64 bits: stored counters are not trusted to stay small.
        const std::int64_t s = std::int64_t{p->myMyjnia} + p->myRestaurant + p->myBeer + p->myMyjniaUp / 10 +
                               p->myMyjniaGoldUp / 10 + p->myRestaurantUp / 10 + p->myRestaurantGoldUp / 10 +
                               p->myBeerUp / 10 + p->myBeerGoldUp / 10;
        // Taken from currentTime and not from maxTime itself, or the bonus would be subtracted
        // again each frame. With 17 and a sum of 5 the longest interval is 12.
        maxTime = currentTime - static_cast<float>(clampToInt32(s));
    }
    if (timer < clock().time()) {
        // The next interval is set before the template is chosen, so a draw that spawns nothing,
        // such as a null entry, waits a full interval before the next try.
        drawInterval();
        losObiekt = random().range(0, static_cast<int>(autoObiekt.size()));
        if (losObiekt < static_cast<int>(autoObiekt.size()) &&
            autoObiekt[static_cast<std::size_t>(losObiekt)])
            scene().spawn(*autoObiekt[static_cast<std::size_t>(losObiekt)], gameObject().worldPosition());
    }
}

} // namespace roadside
