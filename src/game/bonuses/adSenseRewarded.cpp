/*
 * Ties a rewarded video to a button: a tap shows the video, and its closing calls grant, which
 * raises a flag on the station and schedules the offer's removal.
 */
#include "game/bonuses/adSenseRewarded.h"

#include "game/bonuses/AdUnits.h"
#include "game/station/priceUp.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace roadside {

ROADSIDE_COMPONENT(adSenseRewarded, c) {
    c.field("m_ButtonChild", &adSenseRewarded::m_ButtonChild).op("GameOver", &adSenseRewarded::GameOver);
}

void adSenseRewarded::onStart() {
    rewardedAd.start(*this, ad_units::kRewarded, [this] { grant(); });
}

Color adSenseRewarded::pulse(float t) {
    // u is t folded into 0 to 2. For t = 3.5, u is 1.5, p is 0.5 and the tint v is 0.75.
    float u = t - 2.0f * std::floor(t / 2.0f);
    float p = std::clamp(1.0f - std::fabs(u - 1.0f), 0.0f, 1.0f);
    float v = 1.0f - 0.5f * p;
    return {v, v, v, 1};
}

void adSenseRewarded::update() {
    if (!rewardedAd.isLoaded() || !m_ButtonChild) return;
    if (auto* image = m_ButtonChild->get<Image>()) image->color = pulse(clock().time());
}

void adSenseRewarded::GameOver() {
    rewardedAd.showIfLoaded();
}

void adSenseRewarded::grant() {
    // The bonus comes on closing, watched to the end or not; the station's
    // next frame turns the flag into an overlay.
    priceUp* station = findPriceUp(*this);
    // Without a station the flag has nowhere to go, and the offer stays on screen.
    if (!station) return;
    station->adRewardedTest = true;
    scene().destroy(gameObject(), 0.3f);
}

} // namespace roadside
