#pragma once
// The 27 achievements, one row each in index order, the one list that the
// identifier constants of Varnholt, the achievement table and the unlock
// operations of GPGSSetup are all expanded from:
//
//   X(unlock operation, identifier constant after "achievement_", build setting, ladder, threshold)
//
// The build setting is the identifier's value (cmake/settings/games.cmake);
// the achievement is earned once its ladder's quantity reaches the threshold.
// Within a ladder the rows run lowest threshold first.

#include "roadside/BuildSettings.h"

// clang-format off
#define ROADSIDE_ACHIEVEMENTS(X)                                                                                       \
    X(RookieStationOperator,        rookie_station_operator,        ROADSIDE_ACHIEVEMENT_ROOKIE_STATION_OPERATOR,        Cars,       10)    \
    X(AdvancedStationOperator,      advanced_station_operator,      ROADSIDE_ACHIEVEMENT_ADVANCED_STATION_OPERATOR,      Cars,       50)    \
    X(AmazingStationOperator,       amazing_station_operator,       ROADSIDE_ACHIEVEMENT_AMAZING_STATION_OPERATOR,       Cars,       100)   \
    X(GreatStationOperator,         great_station_operator,         ROADSIDE_ACHIEVEMENT_GREAT_STATION_OPERATOR,         Cars,       500)   \
    X(SupernaturalStationOperator,  supernatural_station_operator,  ROADSIDE_ACHIEVEMENT_SUPERNATURAL_STATION_OPERATOR,  Cars,       2000)  \
    X(ExpertStationOperator,        expert_station_operator,        ROADSIDE_ACHIEVEMENT_EXPERT_STATION_OPERATOR,        Cars,       10000) \
    X(NoviceFingerOperator,         novice_finger_operator,         ROADSIDE_ACHIEVEMENT_NOVICE_FINGER_OPERATOR,         Price,      2)     \
    X(AdvancedFingerOperator,       advanced_finger_operator,       ROADSIDE_ACHIEVEMENT_ADVANCED_FINGER_OPERATOR,       Price,      6)     \
    X(IndestructibleFingerOperator, indestructible_finger_operator, ROADSIDE_ACHIEVEMENT_INDESTRUCTIBLE_FINGER_OPERATOR, Price,      21)    \
    X(SpiritedFingerOperator,       spirited_finger_operator,       ROADSIDE_ACHIEVEMENT_SPIRITED_FINGER_OPERATOR,       Price,      101)   \
    X(NoviceGasStationWorker,       novice_gas_station_worker,      ROADSIDE_ACHIEVEMENT_NOVICE_GAS_STATION_WORKER,      Dispensers, 5)     \
    X(GasStationWorkerAdvanced,     gas_station_worker_advanced,    ROADSIDE_ACHIEVEMENT_GAS_STATION_WORKER_ADVANCED,    Dispensers, 10)    \
    X(AmazingGasStationWorker,      amazing_gas_station_worker,     ROADSIDE_ACHIEVEMENT_AMAZING_GAS_STATION_WORKER,     Dispensers, 20)    \
    X(SpaceGasStationWorker,        space_gas_station_worker,       ROADSIDE_ACHIEVEMENT_SPACE_GAS_STATION_WORKER,       Dispensers, 30)    \
    X(SuperhumanGasStationWorker,   superhuman_gas_station_worker,  ROADSIDE_ACHIEVEMENT_SUPERHUMAN_GAS_STATION_WORKER,  Dispensers, 40)    \
    X(NoviceBusinessman,            novice_businessman,             ROADSIDE_ACHIEVEMENT_NOVICE_BUSINESSMAN,             Thousands,  1)     \
    X(AdvancedBusinessman,          advanced_businessman,           ROADSIDE_ACHIEVEMENT_ADVANCED_BUSINESSMAN,           Thousands,  5)     \
    X(SharkBusinessman,             shark_businessman,              ROADSIDE_ACHIEVEMENT_SHARK_BUSINESSMAN,              Thousands,  50)    \
    X(GlobalBusinessman,            global_businessman,             ROADSIDE_ACHIEVEMENT_GLOBAL_BUSINESSMAN,             Thousands,  200)   \
    X(GalacticBusinessman,          galactic_businessman,           ROADSIDE_ACHIEVEMENT_GALACTIC_BUSINESSMAN,           Millions,   1)     \
    X(DivineBusinessman,            divine_businessman,             ROADSIDE_ACHIEVEMENT_DIVINE_BUSINESSMAN,             Billions,   1)     \
    X(BartenderNovice,              bartender_novice,               ROADSIDE_ACHIEVEMENT_BARTENDER_NOVICE,               Beer,       1)     \
    X(AdvancedBartender,            advanced_bartender,             ROADSIDE_ACHIEVEMENT_ADVANCED_BARTENDER,             Beer,       5)     \
    X(ExpertBartender,              expert_bartender,               ROADSIDE_ACHIEVEMENT_EXPERT_BARTENDER,               Beer,       10)    \
    X(NoviceBuilder,                novice_builder,                 ROADSIDE_ACHIEVEMENT_NOVICE_BUILDER,                 Station,    2)     \
    X(AdvancedBuilder,              advanced_builder,               ROADSIDE_ACHIEVEMENT_ADVANCED_BUILDER,               Station,    4)     \
    X(ExpertBuilder,                expert_builder,                 ROADSIDE_ACHIEVEMENT_EXPERT_BUILDER,                 Station,    6)
// clang-format on
