#pragma once
// A rewarded video on the network's sample unit that grants nothing: it
// loads at start, shows on a tap when loaded and only logs its events.
#include "game/bonuses/RewardedVideo.h"
#include "platform/Component.h"

namespace roadside {

class adSenseVideo final : public Component {
  public:
    void onStart() override;
    void GameOver();

  private:
    RewardedVideo rewardedAd;
};

} // namespace roadside
