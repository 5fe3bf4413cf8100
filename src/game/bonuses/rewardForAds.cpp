/*
 * Spawns a bonus overlay at this object's own position, either of a given kind or picked at
 * random.
 */
#include "game/bonuses/rewardForAds.h"

#include "game/station/BonusOverlays.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace roadside {

ROADSIDE_COMPONENT(rewardForAds, c) {
    c.field("bonusExpTemplate", &rewardForAds::bonusExpTemplate)
        .field("bonusMoneyTemplate", &rewardForAds::bonusMoneyTemplate)
        .op("MyUniqueBonus", &rewardForAds::MyUniqueBonus)
        .op("MyBonusExp", &rewardForAds::MyBonusExp)
        .op("MyBonusMoney", &rewardForAds::MyBonusMoney);
}

void rewardForAds::MyUniqueBonus() {
    // Drawing before the check moves the random sequence on by the same step whether or not an
    // overlay is spawned.
    const int r = random().range(0, 2); // drawn first, in every case
    if (bonus::overlayPresent(*this)) return;
    // Only a draw of 1 gives the money overlay.
    if (r == 1)
        MyBonusMoney();
    else
        MyBonusExp();
}

void rewardForAds::MyBonusExp() {
    spawnAtSelf(bonusExpTemplate);
}

void rewardForAds::MyBonusMoney() {
    spawnAtSelf(bonusMoneyTemplate);
}

void rewardForAds::spawnAtSelf(const Template* t) {
    // A template left unset spawns nothing.
    if (t) scene().spawn(*t, gameObject().worldPosition());
}

} // namespace roadside
