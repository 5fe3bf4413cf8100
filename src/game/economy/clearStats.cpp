#include "game/economy/clearStats.h"

#include "game/economy/SafeMath.h"
#include "game/economy/StationKeys.h"
#include "game/economy/priceUp.h"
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
    if (clock().time() > closeButton && guzikStan == 1) {
        guzikStan = 0;
        show(0);
    }
}

void clearStats::onPress() {
    guzikStan = saturatingAdd(guzikStan, 1);
    closeButton = clock().time() + 3;
    if (guzikStan == 1) show(1);
    if (guzikStan == 2) wipe();
}

void clearStats::show(std::size_t look) {
    if (spriteR && look < sprites.size()) spriteR->sprite = sprites[look];
    if (TextLabel* t = caption.get(); t && look < captions.size()) t->text = captions[look];
}

void clearStats::wipe() {
    if (priceUp* p = findPriceUp(*this)) {
        p->totalCars = 0;
        p->myMoney = 0;
        p->priceGas = 1;
        p->totalMoney = 0;
    }
    if (GameObject* o = findObject("Dystrybutory"))
        if (auto* row = o->get<dystrybutors>()) row->dystrCount = 1;
    PreferenceStore& s = store();
    for (std::size_t i = 0; i < stationKeys::kIntKeys.size(); ++i) {
        if (i == stationKeys::kMoneyAfter) s.setString(stationKeys::kMoney, "0");
        if (i == stationKeys::kDistributorsAfter) s.setInt(stationKeys::kDistributors, 1);
        const auto& k = stationKeys::kIntKeys[i];
        s.setInt(k.key, k.fallback);
    }
    // The scene is rebuilt at the end of this frame; until then the periodic
    // save stands still, so the old live fields never reach the store again.
    engine().requestReload();
}

} // namespace roadside
