#pragma once
// The banner advert at the bottom of the screen for the whole run. Its start
// also initialises the advertising client, which nothing else does.
#include "platform/Component.h"
#include "platform/ads/AdsClient.h"

#include <memory>

namespace roadside {

class adBanner final : public Component {
  public:
    void onStart() override;

  private:
    void RequestBanner();

    std::unique_ptr<BannerView> bannerView;
};

} // namespace roadside
