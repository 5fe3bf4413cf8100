/*
 * Copies the station level from priceUp each frame and shows it while it is in range.
 */
#include "game/economy/statsLevel.h"

#include "game/station/priceUp.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(statsLevel, c) {
    c.field("m_MyText", &statsLevel::m_MyText).field("myStationUp", &statsLevel::myStationUp);
}

void statsLevel::onStart() {
    m_MyText = gameObject().get<TextLabel>();
}

void statsLevel::update() {
    priceUp* p = findPriceUp(*this);
    if (!p) return;
    // Copied before the range check, so this field follows the station even when the label keeps
    // its old text.
    myStationUp = p->myStationUp;
    // Levels the shop cannot reach leave the label as it was.
    if (m_MyText && myStationUp >= 0 && myStationUp <= 6)
        shown_.show(*m_MyText, myStationUp, [](std::int32_t v) { return "LEVEL  " + std::to_string(v); });
}

} // namespace roadside
