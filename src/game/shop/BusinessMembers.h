#pragma once
// The eighteen business buttons: each business is bought in the plain tier
// (level 0 -> 1) and then in the Gold tier (1 -> 2). One row per button; the
// logic that runs over a row is BusinessButton.
#include "game/shop/PurchaseRules.h"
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

// The level the station's counter must hold for this tier to buy.
constexpr std::int32_t levelToBuy(BusinessTier t) {
    return t == BusinessTier::Plain ? 0 : 1;
}

// Garage and restaurant buttons press to a cream tint, the others to kPressed.
inline constexpr Color kPressedCream{1, 1, 225.0f / 255, 100.0f / 255};

inline constexpr std::array<BusinessMember, 18> kBusinessMembers{{
    {"buyMyjnia", BusinessTier::Plain, &priceUp::myMyjnia, "myjniaCena", 10000, kPressed},
    {"buyMyjniaGold", BusinessTier::Gold, &priceUp::myMyjnia, "myjniaCena", 20000, kPressed},
    {"buyRestaurant", BusinessTier::Plain, &priceUp::myRestaurant, "restaurantCena", 20000, kPressedCream},
    {"buyRestaurantGold", BusinessTier::Gold, &priceUp::myRestaurant, "restaurantCena", 40000, kPressedCream},
    {"buyBeer", BusinessTier::Plain, &priceUp::myBeer, "BeerCena", 60000, kPressed},
    {"buyBeerGold", BusinessTier::Gold, &priceUp::myBeer, "BeerCena", 110000, kPressed},
    {"buyGarage", BusinessTier::Plain, &priceUp::myGarage, "garageCena", 40000, kPressedCream},
    {"buyGarageGold", BusinessTier::Gold, &priceUp::myGarage, "garageCena", 80000, kPressedCream},
    {"buyToilet", BusinessTier::Plain, &priceUp::myToilet, "ToiletCena", 50000, kPressed},
    {"buyToiletGold", BusinessTier::Gold, &priceUp::myToilet, "ToiletCena", 90000, kPressed},
    {"buyFries", BusinessTier::Plain, &priceUp::myFries, "FriesCena", 50000, kPressed},
    {"buyFriesGold", BusinessTier::Gold, &priceUp::myFries, "FriesCena", 100000, kPressed},
    {"buyTurbo", BusinessTier::Plain, &priceUp::myTurbo, "turboCena", 50000, kPressed},
    {"buyTurboGold", BusinessTier::Gold, &priceUp::myTurbo, "turboCena", 80000, kPressed},
    {"buyGrocery", BusinessTier::Plain, &priceUp::myGrocery, "GroceryCena", 50000, kPressed},
    {"buyGroceryGold", BusinessTier::Gold, &priceUp::myGrocery, "GroceryCena", 90000, kPressed},
    {"buyHotDog", BusinessTier::Plain, &priceUp::myHotDog, "HotDogCena", 50000, kPressed},
    {"buyHotDogGold", BusinessTier::Gold, &priceUp::myHotDog, "HotDogCena", 90000, kPressed},
}};

constexpr std::size_t businessIndex(std::string_view className) {
    for (std::size_t i = 0; i < kBusinessMembers.size(); ++i)
        if (className == kBusinessMembers[i].className) return i;
    return kBusinessMembers.size();
}

} // namespace roadside::shop
