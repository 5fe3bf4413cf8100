/*
 * Starts the sample-unit video once in onStart, so that GameOver only has to show what has loaded
 * by then.
 */
#include "game/bonuses/adSenseVideo.h"

#include "game/bonuses/AdUnits.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(adSenseVideo, c) {
    c.op("GameOver", &adSenseVideo::GameOver);
}

void adSenseVideo::onStart() {
    rewardedAd.start(*this, ad_units::kRewardedSample, nullptr);
}

void adSenseVideo::GameOver() {
    rewardedAd.showIfLoaded();
}

} // namespace roadside
