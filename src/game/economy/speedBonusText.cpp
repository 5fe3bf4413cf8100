/*
 * Finds its object's text label at start and gives it to showBonus on every update, along with the
 * my_SpeedBonus member and prefix.
 */
#include "game/economy/speedBonusText.h"

#include "game/economy/BonusLabel.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(speedBonusText, c) {
    c.field("m_MyText", &speedBonusText::m_MyText);
}

void speedBonusText::onStart() {
    m_MyText = gameObject().get<TextLabel>();
}

void speedBonusText::update() {
    showBonus(*this, m_MyText, &priceUp::my_SpeedBonus, "speed bonus +");
}

} // namespace roadside
