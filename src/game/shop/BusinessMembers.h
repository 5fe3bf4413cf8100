#pragma once
// The eighteen business buttons: each business is bought in the plain tier
// (level 0 -> 1) and then in the Gold tier (1 -> 2). One row per button; the
// logic that runs over a row is BusinessButton. The rows also name the
// button's object, icon and caption in the scene (all on the left page),
// which a test holds assets/scene/shop.json to, and the balance lab's shop
// list is made from them.
#include "game/shop/PurchaseRules.h"
#include "game/shop/ShopPage.h"
#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"
#include "platform/Math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace roadside::shop {

enum class BusinessTier { Plain, Gold };

struct BusinessMember {
    const char* className;
    // The button's object on the page, its icon's sprite and its caption.
    const char* button;
    const char* icon;
    const char* label;
    BusinessTier tier;
    // The station's counter of the business level.
    std::int32_t priceUp::*counter;
    // The price is a public field under this name, so scene data and the
    // automation protocol reach it per member.
    const char* priceField;
    std::int32_t defaultPrice;
    Color pressedTint;

    // Saved-game key of the business level, the station table's.
    constexpr const char* storeKey() const { return stationKeys::keyOf(counter); }
};

inline constexpr ShopPage kBusinessPage = ShopPage::Left;

// The level the station's counter must hold for this tier to buy.
constexpr std::int32_t levelToBuy(BusinessTier t) {
    return t == BusinessTier::Plain ? 0 : 1;
}

// Garage and restaurant buttons press to a cream tint, the others to kPressed.
inline constexpr Color kPressedCream{1, 1, 225.0f / 255, 100.0f / 255};

// clang-format off
inline constexpr std::array<BusinessMember, 18> kBusinessMembers{{
    {"buyMyjnia",         "ButtonMyjnia",         "icon_myjnia",          "Car wash", BusinessTier::Plain, &priceUp::myMyjnia,     "myjniaCena",     10000,  kPressed},
    {"buyMyjniaGold",     "ButtonMyjniaGold",     "icon_myjnia_gold",     "Car wash", BusinessTier::Gold,  &priceUp::myMyjnia,     "myjniaCena",     20000,  kPressed},
    {"buyRestaurant",     "ButtonRestaurant",     "icon_restaurant",      "Diner",    BusinessTier::Plain, &priceUp::myRestaurant, "restaurantCena", 20000,  kPressedCream},
    {"buyRestaurantGold", "ButtonRestaurantGold", "icon_restaurant_gold", "Diner",    BusinessTier::Gold,  &priceUp::myRestaurant, "restaurantCena", 40000,  kPressedCream},
    {"buyBeer",           "ButtonBeer",           "icon_beer",            "Beer bar", BusinessTier::Plain, &priceUp::myBeer,       "BeerCena",       60000,  kPressed},
    {"buyBeerGold",       "ButtonBeerGold",       "icon_beer_gold",       "Beer bar", BusinessTier::Gold,  &priceUp::myBeer,       "BeerCena",       110000, kPressed},
    {"buyGarage",         "ButtonGarage",         "icon_garage",          "Garage",   BusinessTier::Plain, &priceUp::myGarage,     "garageCena",     40000,  kPressedCream},
    {"buyGarageGold",     "ButtonGarageGold",     "icon_garage_gold",     "Garage",   BusinessTier::Gold,  &priceUp::myGarage,     "garageCena",     80000,  kPressedCream},
    {"buyToilet",         "ButtonToilet",         "icon_toilet",          "Toilet",   BusinessTier::Plain, &priceUp::myToilet,     "ToiletCena",     50000,  kPressed},
    {"buyToiletGold",     "ButtonToiletGold",     "icon_toilet_gold",     "Toilet",   BusinessTier::Gold,  &priceUp::myToilet,     "ToiletCena",     90000,  kPressed},
    {"buyFries",          "ButtonFries",          "icon_fries",           "Fries",    BusinessTier::Plain, &priceUp::myFries,      "FriesCena",      50000,  kPressed},
    {"buyFriesGold",      "ButtonFriesGold",      "icon_fries_gold",      "Fries",    BusinessTier::Gold,  &priceUp::myFries,      "FriesCena",      100000, kPressed},
    {"buyTurbo",          "ButtonTurbo",          "icon_turbo",           "Turbo",    BusinessTier::Plain, &priceUp::myTurbo,      "turboCena",      50000,  kPressed},
    {"buyTurboGold",      "ButtonTurboGold",      "icon_turbo_gold",      "Turbo",    BusinessTier::Gold,  &priceUp::myTurbo,      "turboCena",      80000,  kPressed},
    {"buyGrocery",        "ButtonGrocery",        "icon_grocery",         "Grocery",  BusinessTier::Plain, &priceUp::myGrocery,    "GroceryCena",    50000,  kPressed},
    {"buyGroceryGold",    "ButtonGroceryGold",    "icon_grocery_gold",    "Grocery",  BusinessTier::Gold,  &priceUp::myGrocery,    "GroceryCena",    90000,  kPressed},
    {"buyHotDog",         "ButtonHotDog",         "icon_hotdog",          "Hot dog",  BusinessTier::Plain, &priceUp::myHotDog,     "HotDogCena",     50000,  kPressed},
    {"buyHotDogGold",     "ButtonHotDogGold",     "icon_hotdog_gold",     "Hot dog",  BusinessTier::Gold,  &priceUp::myHotDog,     "HotDogCena",     90000,  kPressed},
}};
// clang-format on

constexpr std::size_t businessIndex(std::string_view className) {
    for (std::size_t i = 0; i < kBusinessMembers.size(); ++i)
        if (className == kBusinessMembers[i].className) return i;
    return kBusinessMembers.size();
}

} // namespace roadside::shop
