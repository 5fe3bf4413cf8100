#pragma once
// The twenty upgrade buttons: a plain and a Gold upgrade per business, the
// station level and the dispenser upgrade. Each is bought step by step at a
// fixed price up to its cap. One row per button; the logic that runs over a
// row is UpgradeButton.
#include "game/economy/priceUp.h"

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
    // The saved-game key is the name of the station's counter.
    const char* storeKey;
    std::int32_t priceUp::*counter;
    std::int32_t storedDefault;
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
};

// clang-format off
inline constexpr std::array<UpgradeMember, 20> kUpgradeMembers{{
    {"buyMyjniaUp",       "myMyjniaUp",         &priceUp::myMyjniaUp,         0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myMyjnia,     "myMyjnia",         1, "myMyjniaUpCena",         20000},
    {"buyMyjniaGoldUp",   "myMyjniaGoldUp",     &priceUp::myMyjniaGoldUp,     0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myMyjnia,     "myMyjniaGold",     2, "myMyjniaGoldUpCena",     30000},
    {"buyRestUp",         "myRestaurantUp",     &priceUp::myRestaurantUp,     0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myRestaurant, "myRestaurant",     1, "myRestaurantUpCena",     30000},
    {"buyRestGoldUp",     "myRestaurantGoldUp", &priceUp::myRestaurantGoldUp, 0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myRestaurant, "myRestaurantGold", 2, "myRestaurantGoldUpCena", 40000},
    {"buyBeerUp",         "myBeerUp",           &priceUp::myBeerUp,           0, 10, "/10", UpgradeGate::BusinessLevel,     &priceUp::myBeer,       "myBeer",           1, "myBeerUpCena",           40000},
    {"buyBeerGoldUp",     "myBeerGoldUp",       &priceUp::myBeerGoldUp,       0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myBeer,       "myBeerGold",       2, "myBeerGoldUpCena",       60000},
    {"buyGarageUp",       "myGarageUp",         &priceUp::myGarageUp,         0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGarage,     "myGarage",         1, "myGarageUpCena",         40000},
    {"buyGarageGoldUp",   "myGarageGoldUp",     &priceUp::myGarageGoldUp,     0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGarage,     "myGarageGold",     2, "myGarageGoldUpCena",     60000},
    {"buyToiletUp",       "myToiletUp",         &priceUp::myToiletUp,         0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myToilet,     "myToilet",         1, "myToiletUpCena",         40000},
    {"buyToiletGoldUp",   "myToiletGoldUp",     &priceUp::myToiletGoldUp,     0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myToilet,     "myToiletGold",     2, "myToiletGoldUpCena",     60000},
    {"buyFriesUp",        "myFriesUp",          &priceUp::myFriesUp,          0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myFries,      "myFries",          1, "myFriesUpCena",          40000},
    {"buyFriesGoldUp",    "myFriesGoldUp",      &priceUp::myFriesGoldUp,      0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myFries,      "myFriesGold",      2, "myFriesGoldUpCena",      60000},
    {"buyTurboUp",        "myTurboUp",          &priceUp::myTurboUp,          0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myTurbo,      "myTurbo",          1, "myTurboUpCena",          40000},
    {"buyTurboGoldUp",    "myTurboGoldUp",      &priceUp::myTurboGoldUp,      0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myTurbo,      "myTurboGold",      2, "myTurboGoldUpCena",      60000},
    {"buyGroceryUp",      "myGroceryUp",        &priceUp::myGroceryUp,        0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGrocery,    "myGrocery",        1, "myGroceryUpCena",        40000},
    {"buyGroceryGoldUp",  "myGroceryGoldUp",    &priceUp::myGroceryGoldUp,    0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGrocery,    "myGroceryGold",    2, "myGroceryGoldUpCena",    60000},
    {"buyHotDogUp",       "myHotDogUp",         &priceUp::myHotDogUp,         0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myHotDog,     "myHotDog",         1, "myHotDogUpCena",         40000},
    {"buyHotDogGoldUp",   "myHotDogGoldUp",     &priceUp::myHotDogGoldUp,     0, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myHotDog,     "myHotDogGold",     2, "myHotDogGoldUpCena",     60000},
    {"buyStationUp",      "myStationUp",        &priceUp::myStationUp,        1, 6,  "/6",  UpgradeGate::None,              nullptr,                nullptr,            0, "myStationUpCena",        100000},
    {"buyDistributorUp",  "myDistUp",           &priceUp::myDistUp,           0, 4,  "/4",  UpgradeGate::BelowStationLevel, &priceUp::myStationUp,  "myStationUp",      0, "myDistUpCena",           60000},
}};
// clang-format on

constexpr std::size_t upgradeIndex(std::string_view className) {
    for (std::size_t i = 0; i < kUpgradeMembers.size(); ++i)
        if (className == kUpgradeMembers[i].className) return i;
    return kUpgradeMembers.size();
}

} // namespace roadside::shop
