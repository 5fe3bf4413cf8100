#include "game/services/LocalServices.h"

#include "game/services/AchievementTable.h"
#include "game/services/Varnholt.h"
#include "platform/Engine.h"

#include <cstdio>

namespace roadside {
namespace {

std::string readFile(const std::string& path, bool& ok) {
    std::string out;
    ok = false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, n);
    ok = !std::ferror(f);
    std::fclose(f);
    return out;
}

} // namespace

GameServicesCatalog gameServicesCatalog(const std::string& assetDir, std::string* error) {
    std::vector<std::pair<std::string, std::string>> named;
    for (const AchievementEntry& a : kAchievements)
        named.emplace_back(a.name, a.id);
    const std::string path = assetDir + "/texts/achievements.json";
    bool ok = false;
    std::string text = readFile(path, ok);
    nlohmann::json texts = ok ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    GameServicesCatalog catalog;
    std::string e = GameServicesCatalog::build(named, texts, catalog);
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

LocalServices::LocalServices(Engine& engine, PreferenceStore& servicesStore, const std::string& assetDir,
                             const std::string& playerName)
    : ads(engine), games(engine, servicesStore, gameServicesCatalog(assetDir, &textsError), playerName) {
    engine.services().ads = &ads;
    engine.services().games = &games;
}

} // namespace roadside
