#pragma once
// The station's fields on "PriceUI", in one list and in their registration
// order. Two kinds of row:
//
//   SAVED(field, key, type, initial, wipe, bonus)
//     a value of the saved game: the priceUp field, its key in the store,
//     its type (std::int32_t stored as an integer, std::int64_t stored as
//     plain decimal text), the value read when the key is missing, the value
//     the reset writes, and the bonus it counts towards.
//   LIVE(field, type, initial)
//     a field that lives only while the scene runs: references the scene
//     sets, the screen index, the bonus sums worked out each frame.
//
// The field declarations and registration, the load, the periodic save, the
// wipe, the saved game's key set, the cloud save's keys and the balance lab's
// field names all expand from this list: a new counter is one row.
//
// Bonus: a level (XxxLevel) adds whole to its group's sum; an upgrade
// counter (XxxUp) adds half, truncated, to it. The car spawner's pace reads
// the Car group again with upgrades at a tenth.

// clang-format off
#define ROADSIDE_STATION_FIELDS(SAVED, LIVE)                                                   \
    SAVED(priceGas,           "totalPrice",         std::int32_t, 1, 1, None)                   \
    SAVED(priceGasCent,       "totalPriceCent",     std::int32_t, 0, 0, None)                   \
    LIVE(priceNext,           std::int32_t, 1)                                                  \
    SAVED(myMyjnia,           "myjnia",             std::int32_t, 0, 0, CarLevel)               \
    SAVED(myRestaurant,       "restaurant",         std::int32_t, 0, 0, CarLevel)               \
    SAVED(myGarage,           "garage",             std::int32_t, 0, 0, ClickLevel)             \
    SAVED(myTurbo,            "turbo",              std::int32_t, 0, 0, SpeedLevel)             \
    SAVED(myGrocery,          "grocery",            std::int32_t, 0, 0, SpeedLevel)             \
    SAVED(myHotDog,           "hotDog",             std::int32_t, 0, 0, SpeedLevel)             \
    SAVED(myToilet,           "toilet",             std::int32_t, 0, 0, ClickLevel)             \
    SAVED(myFries,            "fries",              std::int32_t, 0, 0, ClickLevel)             \
    SAVED(myBeer,             "beer",               std::int32_t, 0, 0, CarLevel)               \
    SAVED(totalMoney,         "totalMoney",         std::int32_t, 0, 0, None)                   \
    SAVED(totalMoneyK,        "totalMoneyK",        std::int32_t, 0, 0, None)                   \
    SAVED(totalMoneyM,        "totalMoneyM",        std::int32_t, 0, 0, None)                   \
    SAVED(totalMoneyB,        "totalMoneyB",        std::int32_t, 0, 0, None)                   \
    SAVED(totalCars,          "totalCars",          std::int32_t, 0, 0, None)                   \
    LIVE(m_MyText,            ObjectRef<TextLabel>, {})                                         \
    LIVE(m_pulpitEkran,       std::int32_t, 3)                                                  \
    LIVE(animator,            ObjectRef<Animator>, {})                                          \
    SAVED(myMoney,            "myMoneyString",      std::int64_t, 0, 0, None)                   \
    SAVED(myStationUp,        "myStationUp",        std::int32_t, 1, 1, None)                   \
    SAVED(myDistUp,           "myDistUp",           std::int32_t, 0, 0, None)                   \
    SAVED(myMyjniaUp,         "myMyjniaUp",         std::int32_t, 0, 0, CarUp)                  \
    SAVED(myMyjniaGoldUp,     "myMyjniaGoldUp",     std::int32_t, 0, 0, CarUp)                  \
    SAVED(myRestaurantUp,     "myRestaurantUp",     std::int32_t, 0, 0, CarUp)                  \
    SAVED(myRestaurantGoldUp, "myRestaurantGoldUp", std::int32_t, 0, 0, CarUp)                  \
    SAVED(myGarageUp,         "myGarageUp",         std::int32_t, 0, 0, ClickUp)                \
    SAVED(myGarageGoldUp,     "myGarageGoldUp",     std::int32_t, 0, 0, ClickUp)                \
    SAVED(myGroceryUp,        "myGroceryUp",        std::int32_t, 0, 0, SpeedUp)                \
    SAVED(myGroceryGoldUp,    "myGroceryGoldUp",    std::int32_t, 0, 0, SpeedUp)                \
    SAVED(myHotDogUp,         "myHotDogUp",         std::int32_t, 0, 0, SpeedUp)                \
    SAVED(myHotDogGoldUp,     "myHotDogGoldUp",     std::int32_t, 0, 0, SpeedUp)                \
    SAVED(myToiletUp,         "myToiletUp",         std::int32_t, 0, 0, ClickUp)                \
    SAVED(myToiletGoldUp,     "myToiletGoldUp",     std::int32_t, 0, 0, ClickUp)                \
    SAVED(myTurboUp,          "myTurboUp",          std::int32_t, 0, 0, SpeedUp)                \
    SAVED(myTurboGoldUp,      "myTurboGoldUp",      std::int32_t, 0, 0, SpeedUp)                \
    SAVED(myFriesUp,          "myFriesUp",          std::int32_t, 0, 0, ClickUp)                \
    SAVED(myFriesGoldUp,      "myFriesGoldUp",      std::int32_t, 0, 0, ClickUp)                \
    SAVED(myBeerUp,           "myBeerUp",           std::int32_t, 0, 0, CarUp)                  \
    SAVED(myBeerGoldUp,       "myBeerGoldUp",       std::int32_t, 0, 0, CarUp)                  \
    LIVE(adRewardedTest,      bool, false)                                                      \
    LIVE(bonusExpTemplate,    const Template*, nullptr)                                         \
    LIVE(bonusMoneyTemplate,  const Template*, nullptr)                                         \
    LIVE(my_ClickBonus,       std::int32_t, 0)                                                  \
    LIVE(my_CarBonus,         std::int32_t, 0)                                                  \
    LIVE(my_SpeedBonus,       std::int32_t, 0)
// clang-format on
