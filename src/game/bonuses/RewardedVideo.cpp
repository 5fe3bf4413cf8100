#include "game/bonuses/RewardedVideo.h"

#include <charconv>

namespace roadside::rewarded {

std::string failedToShowLine(const AdError& error) {
    return "HandleRewardedAdFailedToShow event received with message: " + error.message;
}

std::string rewardLine(const AdReward& reward) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, reward.amount);
    std::string amount = ec == std::errc() ? std::string(buf, end) : "0";
    return "HandleRewardedAdRewarded event received for " + amount + " " + reward.type;
}

} // namespace roadside::rewarded
