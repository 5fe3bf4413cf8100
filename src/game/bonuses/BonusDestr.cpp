#include "game/bonuses/BonusDestr.h"

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace roadside {

ROADSIDE_COMPONENT(BonusDestr, c) {
    c.field("m_MyText", &BonusDestr::m_MyText);
}

void BonusDestr::onStart() {
    m_MyText = gameObject().get<TextLabel>();
    m_TimeToDie = clock().time() + kLifetime;
}

void BonusDestr::update() {
    const float now = clock().time();
    // Whole seconds left, truncated: "0" during the last second.
    if (m_MyText) m_MyText->text = std::to_string(static_cast<int>(m_TimeToDie - now));
    if (now > m_TimeToDie) {
        // The label sits directly under the overlay's root; a label that is
        // its own root takes itself away.
        GameObject* overlay = gameObject().parent() ? gameObject().parent() : &gameObject();
        scene().destroy(*overlay);
    }
}

} // namespace roadside
