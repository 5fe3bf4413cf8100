#pragma once
// What the two rewarded-video components share: creating the video for a
// unit with the component's six handlers attached in their order, loading
// it, showing it when loaded, and the handlers' log lines.
#include "platform/Component.h"
#include "platform/Services.h"
#include "platform/ads/AdsClient.h"

#include <memory>
#include <string>

namespace roadside::rewarded {

inline constexpr const char* kLoadedLine = "HandleRewardedAdLoaded event received";
inline constexpr const char* kOpeningLine = "HandleRewardedAdOpening event received";
inline constexpr const char* kClosedLine = "HandleRewardedAdClosed event received";

std::string failedToShowLine(const AdError& error);
// The amount in the shortest decimal form that reads back as the same
// double ("1", "2.5"), a blank, the reward type.
std::string rewardLine(const AdReward& reward);

// Creates the video for `unit` on the component's handlers and loads it;
// null without an advertising client. The handlers belong to the video,
// which the component owns, so they never outlive it.
template <class C> std::unique_ptr<RewardedAd> createAndLoad(C& owner, const char* unit) {
    AdsClient* ads = owner.services().ads;
    if (!ads) return nullptr;
    std::unique_ptr<RewardedAd> ad = ads->createRewardedAd(unit);
    RewardedAdEvents& e = ad->events;
    e.loaded = [&owner] { owner.HandleRewardedAdLoaded(); };
    e.failedToLoad = [&owner](const AdError& error) { owner.HandleRewardedAdFailedToLoad(error); };
    e.opening = [&owner] { owner.HandleRewardedAdOpening(); };
    e.failedToShow = [&owner](const AdError& error) { owner.HandleRewardedAdFailedToShow(error); };
    e.userEarnedReward = [&owner](const AdReward& reward) { owner.HandleUserEarnedReward(reward); };
    e.closed = [&owner] { owner.HandleRewardedAdClosed(); };
    ad->load(AdRequest{});
    return ad;
}

inline void showIfLoaded(RewardedAd* ad) {
    if (ad && ad->isLoaded()) ad->show();
}

} // namespace roadside::rewarded
