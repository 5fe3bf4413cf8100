/*
 * Looks up the text label beside it once at start; each update passes it to showBonus together
 * with the my_ClickBonus member and prefix.
 */
#include "game/economy/clickBonusText.h"

#include "game/economy/BonusLabel.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(clickBonusText, c) {
    c.field("m_MyText", &clickBonusText::m_MyText);
}

void clickBonusText::onStart() {
    m_MyText = gameObject().get<TextLabel>();
}

void clickBonusText::update() {
    showBonus(*this, m_MyText, &priceUp::my_ClickBonus, "click bonus +");
}

} // namespace roadside
