#pragma once
// The rewarded-video offer: loads a video at start, pulses its button while
// the video is ready, shows it on a tap, and when the video closes asks the
// station for a bonus and removes the offer 0.3 s later.
#include "game/bonuses/RewardedVideo.h"
#include "platform/Component.h"

namespace roadside {

class GameObject;

class adSenseRewarded final : public Component {
  public:
    ObjectRef<GameObject> m_ButtonChild;

    void onStart() override;
    void update() override;
    // Bound to the offer's button.
    void GameOver();

    // The button's tint at game-clock time t: white at even seconds, mid grey
    // at odd ones, linear between.
    static Color pulse(float t);

  private:
    // What the closed handler does after its log line.
    void grant();

    RewardedVideo rewardedAd;
};

} // namespace roadside
