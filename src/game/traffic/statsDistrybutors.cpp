/*
 * Copies the dispenser row's count into this object's label every frame.
 */
#include "game/traffic/statsDistrybutors.h"

#include "game/station/ObjectNames.h"
#include "game/traffic/dystrybutors.h"
#include "platform/CachedFind.h"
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
    // One lookup per thread, shared by all instances, which works because the name is the same for
    // each.
    static thread_local const CachedFind rowName(names::kDispenserRow);
    GameObject* o = findObject(rowName);
    auto* row = o ? o->get<dystrybutors>() : nullptr;
    // Without an active row the last count and text stay as they were.
    if (!row) return;
    dystrCount = row->dystrCount;
    if (m_MyText)
        shown_.show(*m_MyText, dystrCount,
                    [](std::int32_t v) { return "DISTRYBUTORS  " + std::to_string(v); });
}

} // namespace roadside
