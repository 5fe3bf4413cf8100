#pragma once
// The rewarded video that adSenseRewarded and adSenseVideo each own: it is
// created for a unit at the component's start with its six handlers attached
// in their order, loaded at once (never retried), shown on request when
// loaded, and its handlers write the log lines both components share.
#include "platform/ads/AdsClient.h"

#include <functional>
#include <memory>
#include <string>

namespace roadside {

class Component;
class Log;

class RewardedVideo {
  public:
    RewardedVideo() = default;
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    // Nothing happens without an advertising client. `onClosed` runs after
    // the closed handler's log line.
    void start(Component& owner, const char* unit, std::function<void()> onClosed);
    bool isLoaded() const { return rewardedAd && rewardedAd->isLoaded(); }
    void showIfLoaded();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const AdError& error);
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdClosed();

    // "HandleRewardedAdRewarded event received for 1 bonus": the amount in
    // the shortest decimal form that reads back as the same double.
    static std::string rewardLine(const AdReward& reward);

  private:
    // The handlers belong to the video, which this object owns: they never
    // outlive it.
    std::unique_ptr<RewardedAd> rewardedAd;
    Log* log_ = nullptr;
    std::function<void()> onClosed_;
};

} // namespace roadside
