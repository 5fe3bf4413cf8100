#pragma once
// The advert units of the game's advertising account, settings of the build
// (cmake/settings/ads.cmake).
#include "roadside/BuildSettings.h"

namespace roadside::ad_units {

inline constexpr const char* kBanner = ROADSIDE_AD_UNIT_BANNER;
inline constexpr const char* kRewarded = ROADSIDE_AD_UNIT_REWARDED;
// The network's published sample unit: a test video that pays nothing.
inline constexpr const char* kRewardedSample = ROADSIDE_AD_UNIT_REWARDED_SAMPLE;

} // namespace roadside::ad_units
