#pragma once
// The twenty upgrade buttons: a plain and a Gold upgrade per business, the
// station level and the dispenser upgrade. Each is bought step by step at a
// fixed price up to its cap. One row per button; the logic that runs over a
// row is UpgradeButton. The rows also name the button's page, object, icon
// and caption in the scene, which a test holds assets/scene/shop.json to,
// and the balance lab's shop list is made from them.
#include "game/shop/ShopPage.h"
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
    // The page the button sits on, its object there, its icon's sprite and
    // its caption.
    ShopPage page;
    const char* button;
    const char* icon;
    const char* label;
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
    {"buyMyjniaUp",      ShopPage::Center,  "ButtonMyjniaUp",      "icon_myjnia_up",          "Car wash up",   &priceUp::myMyjniaUp,         5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myMyjnia,     "myMyjnia",         1, "myMyjniaUpCena",         20000},
    {"buyMyjniaGoldUp",  ShopPage::Right,   "ButtonMyjniaGoldUp",  "icon_myjnia_gold_up",     "Car wash up",   &priceUp::myMyjniaGoldUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myMyjnia,     "myMyjniaGold",     2, "myMyjniaGoldUpCena",     30000},
    {"buyRestUp",        ShopPage::Center,  "ButtonRestUp",        "icon_restaurant_up",      "Diner up",      &priceUp::myRestaurantUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myRestaurant, "myRestaurant",     1, "myRestaurantUpCena",     30000},
    {"buyRestGoldUp",    ShopPage::Right,   "ButtonRestGoldUp",    "icon_restaurant_gold_up", "Diner up",      &priceUp::myRestaurantGoldUp, 5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myRestaurant, "myRestaurantGold", 2, "myRestaurantGoldUpCena", 40000},
    {"buyBeerUp",        ShopPage::Center,  "ButtonBeerUp",        "icon_beer_up",            "Beer bar up",   &priceUp::myBeerUp,           10, "/10", UpgradeGate::BusinessLevel,     &priceUp::myBeer,       "myBeer",           1, "myBeerUpCena",           40000},
    {"buyBeerGoldUp",    ShopPage::Right,   "ButtonBeerGoldUp",    "icon_beer_gold_up",       "Beer bar up",   &priceUp::myBeerGoldUp,       5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myBeer,       "myBeerGold",       2, "myBeerGoldUpCena",       60000},
    {"buyGarageUp",      ShopPage::Center,  "ButtonGarageUp",      "icon_garage_up",          "Garage up",     &priceUp::myGarageUp,         5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGarage,     "myGarage",         1, "myGarageUpCena",         40000},
    {"buyGarageGoldUp",  ShopPage::Right,   "ButtonGarageGoldUp",  "icon_garage_gold_up",     "Garage up",     &priceUp::myGarageGoldUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGarage,     "myGarageGold",     2, "myGarageGoldUpCena",     60000},
    {"buyToiletUp",      ShopPage::Center,  "ButtonToiletUp",      "icon_toilet_up",          "Toilet up",     &priceUp::myToiletUp,         5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myToilet,     "myToilet",         1, "myToiletUpCena",         40000},
    {"buyToiletGoldUp",  ShopPage::Right,   "ButtonToiletGoldUp",  "icon_toilet_gold_up",     "Toilet up",     &priceUp::myToiletGoldUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myToilet,     "myToiletGold",     2, "myToiletGoldUpCena",     60000},
    {"buyFriesUp",       ShopPage::Center,  "ButtonFriesUp",       "icon_fries_up",           "Fries up",      &priceUp::myFriesUp,          5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myFries,      "myFries",          1, "myFriesUpCena",          40000},
    {"buyFriesGoldUp",   ShopPage::Right,   "ButtonFriesGoldUp",   "icon_fries_gold_up",      "Fries up",      &priceUp::myFriesGoldUp,      5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myFries,      "myFriesGold",      2, "myFriesGoldUpCena",      60000},
    {"buyTurboUp",       ShopPage::Center,  "ButtonTurboUp",       "icon_turbo_up",           "Turbo up",      &priceUp::myTurboUp,          5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myTurbo,      "myTurbo",          1, "myTurboUpCena",          40000},
    {"buyTurboGoldUp",   ShopPage::Right,   "ButtonTurboGoldUp",   "icon_turbo_gold_up",      "Turbo up",      &priceUp::myTurboGoldUp,      5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myTurbo,      "myTurboGold",      2, "myTurboGoldUpCena",      60000},
    {"buyGroceryUp",     ShopPage::Center,  "ButtonGroceryUp",     "icon_grocery_up",         "Grocery up",    &priceUp::myGroceryUp,        5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGrocery,    "myGrocery",        1, "myGroceryUpCena",        40000},
    {"buyGroceryGoldUp", ShopPage::Right,   "ButtonGroceryGoldUp", "icon_grocery_gold_up",    "Grocery up",    &priceUp::myGroceryGoldUp,    5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myGrocery,    "myGroceryGold",    2, "myGroceryGoldUpCena",    60000},
    {"buyHotDogUp",      ShopPage::Center,  "ButtonHotDogUp",      "icon_hotdog_up",          "Hot dog up",    &priceUp::myHotDogUp,         5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myHotDog,     "myHotDog",         1, "myHotDogUpCena",         40000},
    {"buyHotDogGoldUp",  ShopPage::Right,   "ButtonHotDogGoldUp",  "icon_hotdog_gold_up",     "Hot dog up",    &priceUp::myHotDogGoldUp,     5,  "/5",  UpgradeGate::BusinessLevel,     &priceUp::myHotDog,     "myHotDogGold",     2, "myHotDogGoldUpCena",     60000},
    {"buyStationUp",     ShopPage::Center,  "ButtonStationUp",     "icon_station_up",         "Station level", &priceUp::myStationUp,        6,  "/6",  UpgradeGate::None,              nullptr,                nullptr,            0, "myStationUpCena",        100000},
    {"buyDistributorUp", ShopPage::Right,   "ButtonDistributorUp", "icon_dispenser_up",       "Faster pumps",  &priceUp::myDistUp,           4,  "/4",  UpgradeGate::BelowStationLevel, &priceUp::myStationUp,  "myStationUp",      0, "myDistUpCena",           60000},
}};
// clang-format on

constexpr std::size_t upgradeIndex(std::string_view className) {
    for (std::size_t i = 0; i < kUpgradeMembers.size(); ++i)
        if (className == kUpgradeMembers[i].className) return i;
    return kUpgradeMembers.size();
}

} // namespace roadside::shop
