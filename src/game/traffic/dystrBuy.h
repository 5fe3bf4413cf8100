#pragma once
// The dispenser buy button on "ButtonDystrybutor": the next dispenser costs
// 500 x 2^count; green while affordable with a margin, a press buys when the
// money covers the price. Tints and sound are the shop's; the price, being a
// double past the 32-bit range, is compared here.
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Graphic.h"

#include <cstdint>

namespace roadside {

class dystrBuy final : public Component {
  public:
    double nextPrice = 0;
    std::int64_t myMoney = 0;
    std::int32_t dystrCount = 0;
    ObjectRef<Image> image;
    AudioClip audioBuy;
    ObjectRef<AudioSource> audioSource;

    void onStart() override;
    void update() override;
    void onPress() override;
    void onRelease() override;

    // 500 x 2^count, worked out in single precision and widened.
    static double priceFor(std::int32_t count);
};

} // namespace roadside
