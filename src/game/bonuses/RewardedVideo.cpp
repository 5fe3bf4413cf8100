/*
 * Wires one rewarded video to its owner: start creates it, attaches the handlers and loads it, and
 * from then on the video's events drive the log lines and, on closing, the owner's callback. The
 * handlers use log_ unchecked, so start sets it before attaching them.
 */
#include "game/bonuses/RewardedVideo.h"

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Services.h"

#include <charconv>

namespace roadside {

void RewardedVideo::start(Component& owner, const char* unit, std::function<void()> onClosed) {
    AdsClient* ads = owner.services().ads;
    // With no client rewardedAd stays null, so isLoaded is false and showIfLoaded does nothing.
    if (!ads) return;
    log_ = &owner.log();
    onClosed_ = std::move(onClosed);
    rewardedAd = ads->createRewardedAd(unit);
    RewardedAdEvents& e = rewardedAd->events;
    e.loaded = [this] { HandleRewardedAdLoaded(); };
    e.failedToLoad = [this](const AdError& error) { HandleRewardedAdFailedToLoad(error); };
    e.opening = [this] { HandleRewardedAdOpening(); };
    e.failedToShow = [this](const AdError& error) { HandleRewardedAdFailedToShow(error); };
    e.userEarnedReward = [this](const AdReward& reward) { HandleUserEarnedReward(reward); };
    e.closed = [this] { HandleRewardedAdClosed(); };
    // Loading comes last, so that no event it raises finds its handler missing.
    rewardedAd->load(AdRequest{});
}

void RewardedVideo::showIfLoaded() {
    if (isLoaded()) rewardedAd->show();
}

void RewardedVideo::HandleRewardedAdLoaded() {
    log_->write("HandleRewardedAdLoaded event received");
}

void RewardedVideo::HandleRewardedAdFailedToLoad(const AdError&) {}

void RewardedVideo::HandleRewardedAdOpening() {
    log_->write("HandleRewardedAdOpening event received");
}

void RewardedVideo::HandleRewardedAdFailedToShow(const AdError& error) {
    log_->write("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

// Only logs; what the owner gives the player hangs on the closed event.
void RewardedVideo::HandleUserEarnedReward(const AdReward& reward) {
    log_->write(rewardLine(reward));
}

void RewardedVideo::HandleRewardedAdClosed() {
    log_->write("HandleRewardedAdClosed event received");
    if (onClosed_) onClosed_();
}

std::string RewardedVideo::rewardLine(const AdReward& reward) {
    char buf[32];
    // The shortest form of a double takes at most 24 characters, so it fits in buf.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, reward.amount);
    std::string amount = ec == std::errc() ? std::string(buf, end) : "0";
    return "HandleRewardedAdRewarded event received for " + amount + " " + reward.type;
}

} // namespace roadside
