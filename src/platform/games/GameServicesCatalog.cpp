/*
 * Joins achievement identifiers with their display texts by name and answers lookups in the
 * result. The identifier list alone decides which achievements exist and in what order, so bad
 * texts cost wording, not entries. build() replaces the achievements but leaves the leaderboards
 * alone.
 */
#include "platform/games/GameServicesCatalog.h"

#include <algorithm>
#include <map>

namespace roadside {

// The pointer refers into `achievements` and holds only until that list changes.
const AchievementInfo* GameServicesCatalog::achievement(const std::string& id) const {
    for (const auto& a : achievements)
        if (a.id == id) return &a;
    return nullptr;
}

bool GameServicesCatalog::hasLeaderboard(const std::string& id) const {
    return std::find(leaderboards.begin(), leaderboards.end(), id) != leaderboards.end();
}

std::string GameServicesCatalog::build(const std::vector<std::pair<std::string, std::string>>& named,
                                       const nlohmann::json& texts, GameServicesCatalog& out) {
    std::string error;
    std::map<std::string, AchievementInfo> byName;
    if (!texts.is_array()) {
        error = "achievement texts: expected a list";
    } else {
        for (const auto& t : texts) {
            if (!t.is_object() || !t.value("name", nlohmann::json()).is_string()) {
                error = "achievement texts: every entry needs a \"name\"";
                // The bad entry is skipped and the rest still count; the message is returned at
                // the end.
                continue;
            }
            auto text = [&t](const char* key) {
                auto it = t.find(key);
                // A value that is not text counts as missing.
                return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            // When a name occurs twice, the later entry wins.
            byName[t["name"].get<std::string>()] = {"", text("title"), text("description"), text("icon")};
        }
    }
    out.achievements.clear();
    for (const auto& [name, id] : named) {
        auto it = byName.find(name);
        AchievementInfo a{id, name, "", ""};
        if (it != byName.end()) {
            if (!it->second.title.empty()) a.title = it->second.title;
            a.description = it->second.description;
            a.icon = it->second.icon;
        }
        out.achievements.push_back(std::move(a));
    }
    return error;
}

} // namespace roadside
