#pragma once
// What a game-services account knows: its achievements (identifier, title,
// one-line description, in display order) and its leaderboards.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace roadside {

struct AchievementInfo {
    std::string id;
    std::string title;
    std::string description;
    // Sprite shown beside it on the client's screen ("" keeps the row's own).
    std::string icon;
};

struct GameServicesCatalog {
    std::vector<AchievementInfo> achievements;
    std::vector<std::string> leaderboards;

    const AchievementInfo* achievement(const std::string& id) const;
    bool hasLeaderboard(const std::string& id) const;

    // Pairs the identifiers (name -> id, in display order) with their texts
    // from `texts`: [{"name", "title", "description", "icon"}]. A
    // name without texts shows its name; returns a message for a malformed
    // text file ("" when it was fine).
    static std::string build(const std::vector<std::pair<std::string, std::string>>& named,
                             const nlohmann::json& texts, GameServicesCatalog& out);
};

} // namespace roadside
