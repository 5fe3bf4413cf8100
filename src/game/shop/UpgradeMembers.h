#pragma once
// The twenty upgrade buttons: a plain and a Gold upgrade per business, the
// station level and the dispenser upgrade. Each is bought step by step at a
// fixed price up to its cap. One row per button; the logic that runs over a
// row is UpgradeButton.
#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace roadside::shop {

enum class UpgradeGate {
    // Open once the business level copied from the station reaches openingLevel.
    BusinessLevel,
    // Always open (the station level).
    None,
    // Open while the own count is below the copied station level.
    BelowStationLevel,
};

struct UpgradeMember {
    const char* className;
    // The station's counter; its saved key and initial value are the
    // station table's.
    std::int32_t priceUp::*counter;
    std::int32_t cap;
    const char* textSuffix;
    UpgradeGate gate;
    // The station counter the gate copies, the public field that holds the
    // copy, and for business gates the level that opens the upgrade.
    std::int32_t priceUp::*gateCounter;
    const char* levelCopyField;
    std::int32_t openingLevel;
    const char* priceField;
    std::int32_t defaultPrice;

    constexpr const char* storeKey() const { return stationKeys::keyOf(counter); }
    constexpr std::int32_t storedDefault() const { return stationKeys::initialOf(counter); }
};

// clang-format off
inline constexpr std::array<UpgradeMember, 20> kUpgradeMembers{{
    {"buyMyjniaUp",      &priceUp::myMyjniaUp,         5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myMyjnia,     "myMyjnia",         1, "myMyjniaUpCena",         20000},
    {"buyMyjniaGoldUp",  &priceUp::myMyjniaGoldUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myMyjnia,     "myMyjniaGold",     2, "myMyjniaGoldUpCena",     30000},
    {"buyRestUp",        &priceUp::myRestaurantUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myRestaurant, "myRestaurant",     1, "myRestaurantUpCena",     30000},
    {"buyRestGoldUp",    &priceUp::myRestaurantGoldUp, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myRestaurant, "myRestaurantGold", 2, "myRestaurantGoldUpCena", 40000},
    {"buyBeerUp",        &priceUp::myBeerUp,           10, "/10", UpgradeGate::BusinessLevel,     &priceUp::myBeer,       "myBeer",           1, "myBeerUpCena",           40000},
    {"buyBeerGoldUp",    &priceUp::myBeerGoldUp,       5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myBeer,       "myBeerGold",       2, "myBeerGoldUpCena",       60000},
    {"buyGarageUp",      &priceUp::myGarageUp,         5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGarage,     "myGarage",         1, "myGarageUpCena",         40000},
    {"buyGarageGoldUp",  &priceUp::myGarageGoldUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGarage,     "myGarageGold",     2, "myGarageGoldUpCena",     60000},
    {"buyToiletUp",      &priceUp::myToiletUp,         5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myToilet,     "myToilet",         1, "myToiletUpCena",         40000},
    {"buyToiletGoldUp",  &priceUp::myToiletGoldUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myToilet,     "myToiletGold",     2, "myToiletGoldUpCena",     60000},
    {"buyFriesUp",       &priceUp::myFriesUp,          5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myFries,      "myFries",          1, "myFriesUpCena",          40000},
    {"buyFriesGoldUp",   &priceUp::myFriesGoldUp,      5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myFries,      "myFriesGold",      2, "myFriesGoldUpCena",      60000},
    {"buyTurboUp",       &priceUp::myTurboUp,          5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myTurbo,      "myTurbo",          1, "myTurboUpCena",          40000},
    {"buyTurboGoldUp",   &priceUp::myTurboGoldUp,      5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myTurbo,      "myTurboGold",      2, "myTurboGoldUpCena",      60000},
    {"buyGroceryUp",     &priceUp::myGroceryUp,        5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGrocery,    "myGrocery",        1, "myGroceryUpCena",        40000},
    {"buyGroceryGoldUp", &priceUp::myGroceryGoldUp,    5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGrocery,    "myGroceryGold",    2, "myGroceryGoldUpCena",    60000},
    {"buyHotDogUp",      &priceUp::myHotDogUp,         5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myHotDog,     "myHotDog",         1, "myHotDogUpCena",         40000},
    {"buyHotDogGoldUp",  &priceUp::myHotDogGoldUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myHotDog,     "myHotDogGold",     2, "myHotDogGoldUpCena",     60000},
    {"buyStationUp",     &priceUp::myStationUp,        6,  "/6",  UpgradeGate::None,              nullptr,                nullptr,            0, "myStationUpCena",        100000},
    {"buyDistributorUp", &priceUp::myDistUp,           4,  "/4",  UpgradeGate::BelowStationLevel, &priceUp::myStationUp,  "myStationUp",      0, "myDistUpCena",           60000},
}};
// clang-format on

constexpr std::size_t upgradeIndex(std::string_view className) {
    for (std::size_t i = 0; i < kUpgradeMembers.size(); ++i)
        if (className == kUpgradeMembers[i].className) return i;
    return kUpgradeMembers.size();
}

} // namespace roadside::shop
