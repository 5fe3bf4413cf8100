#pragma once
// The local advertising and game-services clients, wired into an engine for
// a front end: the game-services client knows the account's identifiers
// (Varnholt) and shows the texts of assets/texts/achievements.json. It keeps
// its data in `servicesStore`, a store of its own apart from the saved game.
//
// The engine's services point at these clients from construction on: keep
// them alive as long as the engine runs frames (they may outlive it).
#include "platform/ads/LocalAdsClient.h"
#include "platform/games/LocalGameServicesClient.h"

#include <string>

namespace roadside {

class Engine;
class PreferenceStore;

// The account's catalog: every achievement with its texts (a missing or
// broken texts file shows the identifier names and sets `error`) and the
// leaderboard.
GameServicesCatalog gameServicesCatalog(const std::string& assetDir, std::string* error);

class LocalServices {
  public:
    LocalServices(Engine& engine, PreferenceStore& servicesStore, const std::string& assetDir,
                  const std::string& playerName);
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // What was wrong with the texts file, or "" (filled while `games` is built).
    std::string textsError;
    LocalAdsClient ads;
    LocalGameServicesClient games;
};

} // namespace roadside
