#pragma once
// The 27 achievements in index order: the unlock operation of GPGSSetup,
// the name of its identifier constant in Varnholt (also the key of its texts
// in assets/texts/achievements.json) and the identifier.
#include "game/services/Varnholt.h"

#include <array>

namespace roadside {

struct AchievementEntry {
    const char* operation;
    const char* name;
    const char* id;
};

inline constexpr int kAchievementCount = 27;

inline constexpr std::array<AchievementEntry, kAchievementCount> kAchievements{{
    {"RookieStationOperator", "achievement_rookie_station_operator",
     Varnholt::achievement_rookie_station_operator},
    {"AdvancedStationOperator", "achievement_advanced_station_operator",
     Varnholt::achievement_advanced_station_operator},
    {"AmazingStationOperator", "achievement_amazing_station_operator",
     Varnholt::achievement_amazing_station_operator},
    {"GreatStationOperator", "achievement_great_station_operator",
     Varnholt::achievement_great_station_operator},
    {"SupernaturalStationOperator", "achievement_supernatural_station_operator",
     Varnholt::achievement_supernatural_station_operator},
    {"ExpertStationOperator", "achievement_expert_station_operator",
     Varnholt::achievement_expert_station_operator},
    {"NoviceFingerOperator", "achievement_novice_finger_operator",
     Varnholt::achievement_novice_finger_operator},
    {"AdvancedFingerOperator", "achievement_advanced_finger_operator",
     Varnholt::achievement_advanced_finger_operator},
    {"IndestructibleFingerOperator", "achievement_indestructible_finger_operator",
     Varnholt::achievement_indestructible_finger_operator},
    {"SpiritedFingerOperator", "achievement_spirited_finger_operator",
     Varnholt::achievement_spirited_finger_operator},
    {"NoviceGasStationWorker", "achievement_novice_gas_station_worker",
     Varnholt::achievement_novice_gas_station_worker},
    {"GasStationWorkerAdvanced", "achievement_gas_station_worker_advanced",
     Varnholt::achievement_gas_station_worker_advanced},
    {"AmazingGasStationWorker", "achievement_amazing_gas_station_worker",
     Varnholt::achievement_amazing_gas_station_worker},
    {"SpaceGasStationWorker", "achievement_space_gas_station_worker",
     Varnholt::achievement_space_gas_station_worker},
    {"SuperhumanGasStationWorker", "achievement_superhuman_gas_station_worker",
     Varnholt::achievement_superhuman_gas_station_worker},
    {"NoviceBusinessman", "achievement_novice_businessman", Varnholt::achievement_novice_businessman},
    {"AdvancedBusinessman", "achievement_advanced_businessman", Varnholt::achievement_advanced_businessman},
    {"SharkBusinessman", "achievement_shark_businessman", Varnholt::achievement_shark_businessman},
    {"GlobalBusinessman", "achievement_global_businessman", Varnholt::achievement_global_businessman},
    {"GalacticBusinessman", "achievement_galactic_businessman", Varnholt::achievement_galactic_businessman},
    {"DivineBusinessman", "achievement_divine_businessman", Varnholt::achievement_divine_businessman},
    {"BartenderNovice", "achievement_bartender_novice", Varnholt::achievement_bartender_novice},
    {"AdvancedBartender", "achievement_advanced_bartender", Varnholt::achievement_advanced_bartender},
    {"ExpertBartender", "achievement_expert_bartender", Varnholt::achievement_expert_bartender},
    {"NoviceBuilder", "achievement_novice_builder", Varnholt::achievement_novice_builder},
    {"AdvancedBuilder", "achievement_advanced_builder", Varnholt::achievement_advanced_builder},
    {"ExpertBuilder", "achievement_expert_builder", Varnholt::achievement_expert_builder},
}};

} // namespace roadside
