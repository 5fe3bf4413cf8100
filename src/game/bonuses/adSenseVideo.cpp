#include "game/bonuses/adSenseVideo.h"

#include "game/bonuses/AdUnits.h"
#include "game/bonuses/RewardedVideo.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(adSenseVideo, c) {
    c.op("GameOver", &adSenseVideo::GameOver);
}

void adSenseVideo::onStart() {
    rewardedAd = rewarded::createAndLoad(*this, ad_units::kRewardedSample);
}

void adSenseVideo::GameOver() {
    rewarded::showIfLoaded(rewardedAd.get());
}

void adSenseVideo::HandleRewardedAdLoaded() {
    log().write(rewarded::kLoadedLine);
}

void adSenseVideo::HandleRewardedAdFailedToLoad(const AdError&) {}

void adSenseVideo::HandleRewardedAdOpening() {
    log().write(rewarded::kOpeningLine);
}

void adSenseVideo::HandleRewardedAdFailedToShow(const AdError& error) {
    log().write(rewarded::failedToShowLine(error));
}

void adSenseVideo::HandleUserEarnedReward(const AdReward& reward) {
    log().write(rewarded::rewardLine(reward));
}

void adSenseVideo::HandleRewardedAdClosed() {
    log().write(rewarded::kClosedLine);
}

} // namespace roadside
