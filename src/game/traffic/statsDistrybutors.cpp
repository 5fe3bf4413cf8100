#include "game/traffic/statsDistrybutors.h"

#include "game/traffic/dystrybutors.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(statsDistrybutors, c) {
    c.field("dystrCount", &statsDistrybutors::dystrCount).field("m_MyText", &statsDistrybutors::m_MyText);
}

void statsDistrybutors::onStart() {
    m_MyText = gameObject().get<TextLabel>();
}

void statsDistrybutors::update() {
    GameObject* o = findObject("Dystrybutory");
    auto* row = o ? o->get<dystrybutors>() : nullptr;
    if (!row) return;
    dystrCount = row->dystrCount;
    if (m_MyText) m_MyText->text = "DISTRYBUTORS  " + std::to_string(dystrCount);
}

} // namespace roadside
