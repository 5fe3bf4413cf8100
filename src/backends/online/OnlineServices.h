#pragma once
// The advertising and game-services clients of a game that plays online:
// the local advertising client and the online game-services client (also
// the cloud save), wired into an engine. Keep them alive as long as the
// engine runs frames (they may outlive it).
#include "backends/online/OnlineGameServicesClient.h"
#include "platform/ads/LocalAdsClient.h"

#include <memory>
#include <string>

namespace roadside::online {

class OnlineServices {
  public:
    OnlineServices(Engine& engine, PreferenceStore& servicesStore, GameServicesCatalog catalog,
                   const std::string& playerName, std::unique_ptr<HttpTransport> transport);
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    LocalAdsClient ads;
    OnlineGameServicesClient games;
};

} // namespace roadside::online
