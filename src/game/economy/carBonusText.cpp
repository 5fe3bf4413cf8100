/*
 * Takes the label from its own object at start, then hands it to showBonus each frame with the
 * my_CarBonus member and its prefix.
 */
#include "game/economy/carBonusText.h"

#include "game/economy/BonusLabel.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(carBonusText, c) {
    c.field("m_MyText", &carBonusText::m_MyText);
}

void carBonusText::onStart() {
    m_MyText = gameObject().get<TextLabel>();
}

void carBonusText::update() {
    showBonus(*this, m_MyText, &priceUp::my_CarBonus, "car bonus +");
}

} // namespace roadside
