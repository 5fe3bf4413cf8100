#pragma once
// Names of the bonus overlays and the rewarded-video offer: a bonus is on
// while its overlay exists, and nothing else records it.
#include "platform/Component.h"

namespace roadside::bonus {

inline constexpr const char* kExpOverlay = "CanvasBonusExp(Clone)";
inline constexpr const char* kMoneyOverlay = "CanvasBonusMoney(Clone)";
inline constexpr const char* kRewardedOffer = "CanvasRewarded(Clone)";

inline bool overlayPresent(const Component& c) {
    return c.findObject(kExpOverlay) || c.findObject(kMoneyOverlay);
}

} // namespace roadside::bonus
