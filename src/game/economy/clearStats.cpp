/*
 * A reset button that takes two presses: the first changes its look and arms it for 3 seconds, the
 * second wipes the station's live fields and the store and asks for a reload. guzikStan counts the
 * presses and closeButton holds the time when the arming runs out.
 */
#include "game/economy/clearStats.h"

#include "game/station/ObjectNames.h"
#include "game/station/SafeMath.h"
#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"
#include "game/traffic/dystrybutors.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(clearStats, c) {
    c.field("guzikStan", &clearStats::guzikStan)
        .field("spriteR", &clearStats::spriteR)
        .field("sprites", &clearStats::sprites)
        .field("closeButton", &clearStats::closeButton)
        .field("caption", &clearStats::caption)
        .field("captions", &clearStats::captions)
        .op("OnPress", &clearStats::onPress);
}

void clearStats::onStart() {
    guzikStan = 0;
    spriteR = gameObject().get<SpriteRenderer>();
    closeButton = 0;
}

void clearStats::update() {
    // Only the armed state times out; after a wipe the count stays at 2 or more.
    if (clock().time() > closeButton && guzikStan == 1) {
        guzikStan = 0;
        show(0);
    }
}

void clearStats::onPress() {
    // A third press makes 3, which matches neither case below, so the wipe does not run again.
    guzikStan = saturatingAdd(guzikStan, 1);
    closeButton = clock().time() + 3;
    if (guzikStan == 1) show(1);
    if (guzikStan == 2) wipe();
}

void clearStats::show(std::size_t look) {
    // Sprite and caption are set independently; a missing target or too short a list leaves that
    // one as it is.
    if (spriteR && look < sprites.size()) spriteR->sprite = sprites[look];
    if (TextLabel* t = caption.get(); t && look < captions.size()) t->text = captions[look];
}

void clearStats::wipe() {
    PreferenceStore& s = store();
    priceUp* p = findPriceUp(*this);
    for (const stationKeys::Value& v : stationKeys::kValues) {
        if (v.asInt) {
            const auto wiped = static_cast<std::int32_t>(v.wipe);
            // Without a station the store is still wiped.
            if (p) p->*v.asInt = wiped;
            s.setInt(v.key, wiped);
        } else {
            if (p) p->*v.asMoney = v.wipe;
            s.setString(v.key, std::to_string(v.wipe));
        }
    }
    // The dispenser count lives on its own row object, outside the table above.
    if (GameObject* o = findObject(names::kDispenserRow))
        if (auto* row = o->get<dystrybutors>()) row->dystrCount = stationKeys::kDistributorsWipe;
    s.setInt(stationKeys::kDistributors, stationKeys::kDistributorsWipe);
    // The scene is rebuilt at the end of this frame; until then the periodic
    // save stands still, so the old live fields never reach the store again.
    engine().requestReload();
}

} // namespace roadside
