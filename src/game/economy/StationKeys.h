#pragma once
// The saved game's keys for the station state, in the order the periodic
// save writes them. Each integer key loads one priceUp field; its default on
// read is also the value the reset writes. The money is kept apart as text.
#include "game/economy/priceUp.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace roadside::stationKeys {

struct IntKey {
    const char* key;
    std::int32_t priceUp::*field;
    std::int32_t fallback;
};

inline constexpr const char* kMoney = "myMoneyString";
inline constexpr const char* kDistributors = "totalDistributors";
// The money key sits after this many integer keys; the dispenser count after
// kDistributorsAfter of them in the reset's order.
inline constexpr std::size_t kMoneyAfter = 3;
inline constexpr std::size_t kDistributorsAfter = 7;

inline constexpr std::array<IntKey, 36> kIntKeys{{
    {"totalCars", &priceUp::totalCars, 0},
    {"totalPrice", &priceUp::priceGas, 1},
    {"totalPriceCent", &priceUp::priceGasCent, 0},
    {"totalMoney", &priceUp::totalMoney, 0},
    {"totalMoneyK", &priceUp::totalMoneyK, 0},
    {"totalMoneyM", &priceUp::totalMoneyM, 0},
    {"totalMoneyB", &priceUp::totalMoneyB, 0},
    {"myjnia", &priceUp::myMyjnia, 0},
    {"restaurant", &priceUp::myRestaurant, 0},
    {"garage", &priceUp::myGarage, 0},
    {"turbo", &priceUp::myTurbo, 0},
    {"grocery", &priceUp::myGrocery, 0},
    {"hotDog", &priceUp::myHotDog, 0},
    {"toilet", &priceUp::myToilet, 0},
    {"fries", &priceUp::myFries, 0},
    {"beer", &priceUp::myBeer, 0},
    {"myStationUp", &priceUp::myStationUp, 1},
    {"myDistUp", &priceUp::myDistUp, 0},
    {"myMyjniaUp", &priceUp::myMyjniaUp, 0},
    {"myMyjniaGoldUp", &priceUp::myMyjniaGoldUp, 0},
    {"myRestaurantUp", &priceUp::myRestaurantUp, 0},
    {"myRestaurantGoldUp", &priceUp::myRestaurantGoldUp, 0},
    {"myGarageUp", &priceUp::myGarageUp, 0},
    {"myGarageGoldUp", &priceUp::myGarageGoldUp, 0},
    {"myGroceryUp", &priceUp::myGroceryUp, 0},
    {"myGroceryGoldUp", &priceUp::myGroceryGoldUp, 0},
    {"myHotDogUp", &priceUp::myHotDogUp, 0},
    {"myHotDogGoldUp", &priceUp::myHotDogGoldUp, 0},
    {"myToiletUp", &priceUp::myToiletUp, 0},
    {"myToiletGoldUp", &priceUp::myToiletGoldUp, 0},
    {"myTurboUp", &priceUp::myTurboUp, 0},
    {"myTurboGoldUp", &priceUp::myTurboGoldUp, 0},
    {"myFriesUp", &priceUp::myFriesUp, 0},
    {"myFriesGoldUp", &priceUp::myFriesGoldUp, 0},
    {"myBeerUp", &priceUp::myBeerUp, 0},
    {"myBeerGoldUp", &priceUp::myBeerGoldUp, 0},
}};

// Plain signed decimal, as the save writes it; nothing for any other text.
std::optional<std::int64_t> parseMoney(const std::string& text);

} // namespace roadside::stationKeys
