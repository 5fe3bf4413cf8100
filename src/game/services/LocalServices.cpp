/*
 * Builds the game-services catalog from the achievement table and the texts file, then creates the
 * ads and games clients and registers them with the engine. The engine receives pointers to
 * members, so this object must outlive their use.
 */
#include "game/services/LocalServices.h"

#include "game/services/AchievementTable.h"
#include "game/services/Varnholt.h"
#include "platform/Engine.h"
#include "platform/ReadFile.h"

namespace roadside {

GameServicesCatalog gameServicesCatalog(const std::string& assetDir, std::string* error) {
    std::vector<std::pair<std::string, std::string>> named;
    for (const AchievementEntry& a : kAchievements)
        named.emplace_back(a.name, a.id);
    const std::string path = assetDir + "/texts/achievements.json";
    std::string text;
    const bool ok = readFile(path, text);
    // Parsing without exceptions yields a discarded value for bad JSON, which is tested below.
    nlohmann::json texts = ok ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    GameServicesCatalog catalog;
    std::string e = GameServicesCatalog::build(named, texts, catalog);
    // A file or syntax failure replaces the message from build, as it is the root cause. On
    // success error receives an empty string.
    if (!ok)
        e = path + ": cannot be read";
    else if (texts.is_discarded())
        e = path + ": not valid JSON";
    else if (!e.empty())
        e = path + ": " + e;
    if (error) *error = e;
    catalog.leaderboards = {Varnholt::leaderboard_highest_price};
    return catalog;
}

// textsError is filled while games is initialised, so it must be declared before games.
LocalServices::LocalServices(Engine& engine, PreferenceStore& servicesStore, const std::string& assetDir,
                             const std::string& playerName)
    : ads(engine), games(engine, servicesStore, gameServicesCatalog(assetDir, &textsError), playerName) {
    engine.services().ads = &ads;
    engine.services().games = &games;
}

} // namespace roadside
