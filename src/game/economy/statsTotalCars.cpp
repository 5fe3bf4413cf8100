/*
 * Reads the served-car count from the station each frame and passes it to the label through a
 * cached text.
 */
#include "game/economy/statsTotalCars.h"

#include "game/station/priceUp.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(statsTotalCars, c) {
    c.field("m_MyText", &statsTotalCars::m_MyText);
}

void statsTotalCars::onStart() {
    m_MyText = gameObject().get<TextLabel>();
}

void statsTotalCars::update() {
    priceUp* p = findPriceUp(*this);
    // Without a station or a label the frame is skipped.
    if (p && m_MyText)
        shown_.show(*m_MyText, p->totalCars,
                    [](std::int32_t v) { return "TOTAL CARS  " + std::to_string(v); });
}

} // namespace roadside
