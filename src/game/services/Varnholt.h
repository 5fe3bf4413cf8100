#pragma once
// The game-services identifiers: the 27 achievements and the leaderboard.
// Their values are settings of the build (cmake/settings/games.cmake).
#include "roadside/BuildSettings.h"

namespace roadside {

class Varnholt {
  public:
    static constexpr const char* achievement_rookie_station_operator =
        ROADSIDE_ACHIEVEMENT_ROOKIE_STATION_OPERATOR;
    static constexpr const char* achievement_advanced_station_operator =
        ROADSIDE_ACHIEVEMENT_ADVANCED_STATION_OPERATOR;
    static constexpr const char* achievement_amazing_station_operator =
        ROADSIDE_ACHIEVEMENT_AMAZING_STATION_OPERATOR;
    static constexpr const char* achievement_great_station_operator =
        ROADSIDE_ACHIEVEMENT_GREAT_STATION_OPERATOR;
    static constexpr const char* achievement_supernatural_station_operator =
        ROADSIDE_ACHIEVEMENT_SUPERNATURAL_STATION_OPERATOR;
    static constexpr const char* achievement_expert_station_operator =
        ROADSIDE_ACHIEVEMENT_EXPERT_STATION_OPERATOR;
    static constexpr const char* achievement_novice_finger_operator =
        ROADSIDE_ACHIEVEMENT_NOVICE_FINGER_OPERATOR;
    static constexpr const char* achievement_advanced_finger_operator =
        ROADSIDE_ACHIEVEMENT_ADVANCED_FINGER_OPERATOR;
    static constexpr const char* achievement_indestructible_finger_operator =
        ROADSIDE_ACHIEVEMENT_INDESTRUCTIBLE_FINGER_OPERATOR;
    static constexpr const char* achievement_spirited_finger_operator =
        ROADSIDE_ACHIEVEMENT_SPIRITED_FINGER_OPERATOR;
    static constexpr const char* achievement_novice_gas_station_worker =
        ROADSIDE_ACHIEVEMENT_NOVICE_GAS_STATION_WORKER;
    static constexpr const char* achievement_gas_station_worker_advanced =
        ROADSIDE_ACHIEVEMENT_GAS_STATION_WORKER_ADVANCED;
    static constexpr const char* achievement_amazing_gas_station_worker =
        ROADSIDE_ACHIEVEMENT_AMAZING_GAS_STATION_WORKER;
    static constexpr const char* achievement_space_gas_station_worker =
        ROADSIDE_ACHIEVEMENT_SPACE_GAS_STATION_WORKER;
    static constexpr const char* achievement_superhuman_gas_station_worker =
        ROADSIDE_ACHIEVEMENT_SUPERHUMAN_GAS_STATION_WORKER;
    static constexpr const char* achievement_novice_businessman = ROADSIDE_ACHIEVEMENT_NOVICE_BUSINESSMAN;
    static constexpr const char* achievement_advanced_businessman = ROADSIDE_ACHIEVEMENT_ADVANCED_BUSINESSMAN;
    static constexpr const char* achievement_shark_businessman = ROADSIDE_ACHIEVEMENT_SHARK_BUSINESSMAN;
    static constexpr const char* achievement_global_businessman = ROADSIDE_ACHIEVEMENT_GLOBAL_BUSINESSMAN;
    static constexpr const char* achievement_galactic_businessman = ROADSIDE_ACHIEVEMENT_GALACTIC_BUSINESSMAN;
    static constexpr const char* achievement_divine_businessman = ROADSIDE_ACHIEVEMENT_DIVINE_BUSINESSMAN;
    static constexpr const char* achievement_bartender_novice = ROADSIDE_ACHIEVEMENT_BARTENDER_NOVICE;
    static constexpr const char* achievement_advanced_bartender = ROADSIDE_ACHIEVEMENT_ADVANCED_BARTENDER;
    static constexpr const char* achievement_expert_bartender = ROADSIDE_ACHIEVEMENT_EXPERT_BARTENDER;
    static constexpr const char* achievement_novice_builder = ROADSIDE_ACHIEVEMENT_NOVICE_BUILDER;
    static constexpr const char* achievement_advanced_builder = ROADSIDE_ACHIEVEMENT_ADVANCED_BUILDER;
    static constexpr const char* achievement_expert_builder = ROADSIDE_ACHIEVEMENT_EXPERT_BUILDER;
    static constexpr const char* leaderboard_highest_price = ROADSIDE_LEADERBOARD_HIGHEST_PRICE;
};

} // namespace roadside
