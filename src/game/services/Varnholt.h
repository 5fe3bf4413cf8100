#pragma once
// The game-services identifiers: the 27 achievements and the leaderboard.
// Their values are settings of the build (cmake/settings/games.cmake); the
// achievement constants are expanded from the achievement list.
#include "game/services/AchievementList.h"

namespace roadside {

#define ROADSIDE_VARNHOLT_CONSTANT(operation, name, setting, ladder, threshold)                              \
    static constexpr const char* achievement_##name = setting;

class Varnholt {
  public:
    ROADSIDE_ACHIEVEMENTS(ROADSIDE_VARNHOLT_CONSTANT)
    static constexpr const char* leaderboard_highest_price = ROADSIDE_LEADERBOARD_HIGHEST_PRICE;
};

#undef ROADSIDE_VARNHOLT_CONSTANT

} // namespace roadside
