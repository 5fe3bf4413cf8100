#pragma once
// What every shop button (and the dispenser buy button) shares: the money
// bounds of its tint and of its purchase, the feedback tints, and the
// purchase sound.
#include "platform/AudioClip.h"
#include "platform/Math.h"

#include <cstdint>
#include <limits>

namespace roadside {

class AudioSource;
class Image;

namespace shop {

inline constexpr Color kAffordable{0, 1, 0, 1};
inline constexpr Color kPressed{1, 1, 1, 100.0f / 255};
inline constexpr float kPurchaseVolume = 0.7f;

// The button turns green only from price + 2 on...
inline bool showsAffordable(std::int64_t money, std::int32_t price) {
    return money > static_cast<std::int64_t>(price) + 1;
}

// ...while a press buys from money equal to the price. A negative price that
// would carry the money past its largest value is refused rather than wrapped.
inline bool canPay(std::int64_t money, std::int32_t price) {
    if (money < price) return false;
    return price >= 0 || money <= std::numeric_limits<std::int64_t>::max() + price;
}

// One step up a counter; a counter already at the largest value stays there.
inline std::int32_t nextStep(std::int32_t v) {
    return v < std::numeric_limits<std::int32_t>::max() ? v + 1 : v;
}

// Tints a button; dropped while a press's tint waits to be drawn.
void tint(Image* image, Color c);
// A successful press's tint: drawn once even though the frame step and a
// release in the same frame retint the button (Graphic::showPress).
void pressTint(Image* image, Color c);
void playPurchase(AudioSource* source, const AudioClip& clip);

} // namespace shop
} // namespace roadside
