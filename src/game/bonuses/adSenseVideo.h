#pragma once
// A rewarded video on the network's sample unit that grants nothing: it
// loads at start, shows on a tap when loaded and only logs its events.
#include "platform/Component.h"
#include "platform/ads/AdsClient.h"

#include <memory>

namespace roadside {

class adSenseVideo final : public Component {
  public:
    void onStart() override;
    void GameOver();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const AdError& error);
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdClosed();

  private:
    std::unique_ptr<RewardedAd> rewardedAd;
};

} // namespace roadside
