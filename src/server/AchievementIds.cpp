/*
 * Checks a reported identifier against the sorted list set at build time.
 */
#include "server/AchievementIds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace roadside::server {

namespace {

// ROADSIDE_SERVER_ACHIEVEMENTS: the identifiers separated by spaces, from
// the game-services settings (src/server/CMakeLists.txt).
std::vector<std::string> parseIds() {
    std::vector<std::string> ids;
    std::string_view all = ROADSIDE_SERVER_ACHIEVEMENTS;
    while (!all.empty()) {
        auto end = all.find(' ');
        // Without a space, end is npos and the rest is taken. Two spaces in a row give an empty
        // piece, which is skipped.
        auto id = all.substr(0, end);
        if (!id.empty()) ids.emplace_back(id);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
    }
    // binary_search below needs this order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

bool knownAchievement(std::string_view id) {
    // Parsed once, on the first call; C++ makes that initialisation thread-safe.
    static const std::vector<std::string> ids = parseIds();
    return std::binary_search(ids.begin(), ids.end(), id, std::less<>());
}

} // namespace roadside::server
