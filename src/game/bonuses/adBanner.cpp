/*
 * Starts the advertising client and puts up the banner when the component starts, or does nothing
 * without a client.
 */
#include "game/bonuses/adBanner.h"

#include "game/bonuses/AdUnits.h"
#include "platform/Registry.h"
#include "platform/Services.h"

namespace roadside {

ROADSIDE_COMPONENT(adBanner, c) {}

void adBanner::onStart() {
    AdsClient* ads = services().ads;
    if (!ads) return;
    ads->initialize([](const AdInitStatus&) {});
    // At once: nothing waits for the initialisation.
    RequestBanner();
}

// Uses the client unchecked, so call it only after onStart's null test.
void adBanner::RequestBanner() {
    bannerView =
        services().ads->createBanner(ad_units::kBanner, BannerSize::Standard, BannerPosition::Bottom);
    bannerView->load(AdRequest{});
}

} // namespace roadside
