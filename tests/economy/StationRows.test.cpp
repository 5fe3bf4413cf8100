// The saved game's key table and the station's defaults, written out here:
// each key, the field it holds, its default on read and its value at the
// wipe, checked against the registry and the game's own scene. A wrong key,
// field or default in the station's tables fails here.
#include "support/ShippedScene.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace roadside;

namespace {

// The key and the field often differ: "totalPrice" holds priceGas and "garage" holds myGarage. The
// tests therefore use key for the store and field for the component. Two saved values have no row
// and are checked by hand in each test: myMoney is stored as text, and dystrCount sits on another
// component.
struct KeyRow {
    const char* key;
    // The field of priceUp on "PriceUI" that the key holds.
    const char* field;
    // Compared with both a freshly built priceUp and a new game, so the constructor and the load
    // must agree on it.
    std::int32_t fallback;
    // Equal to fallback in every row, but checked on its own path. The gas price and the station
    // level go back to 1, not 0.
    std::int32_t atWipe;
};

// clang-format off
const std::vector<KeyRow> kKeyRows{
    {"totalCars",          "totalCars",          0, 0},
    {"totalPrice",         "priceGas",           1, 1},
    {"totalPriceCent",     "priceGasCent",       0, 0},
    {"totalMoney",         "totalMoney",         0, 0},
    {"totalMoneyK",        "totalMoneyK",        0, 0},
    {"totalMoneyM",        "totalMoneyM",        0, 0},
    {"totalMoneyB",        "totalMoneyB",        0, 0},
    {"myjnia",             "myMyjnia",           0, 0},
    {"restaurant",         "myRestaurant",       0, 0},
    {"garage",             "myGarage",           0, 0},
    {"turbo",              "myTurbo",            0, 0},
    {"grocery",            "myGrocery",          0, 0},
    {"hotDog",             "myHotDog",           0, 0},
    {"toilet",             "myToilet",           0, 0},
    {"fries",              "myFries",            0, 0},
    {"beer",               "myBeer",             0, 0},
    {"myStationUp",        "myStationUp",        1, 1},
    {"myDistUp",           "myDistUp",           0, 0},
    {"myMyjniaUp",         "myMyjniaUp",         0, 0},
    {"myMyjniaGoldUp",     "myMyjniaGoldUp",     0, 0},
    {"myRestaurantUp",     "myRestaurantUp",     0, 0},
    {"myRestaurantGoldUp", "myRestaurantGoldUp", 0, 0},
    {"myGarageUp",         "myGarageUp",         0, 0},
    {"myGarageGoldUp",     "myGarageGoldUp",     0, 0},
    {"myGroceryUp",        "myGroceryUp",        0, 0},
    {"myGroceryGoldUp",    "myGroceryGoldUp",    0, 0},
    {"myHotDogUp",         "myHotDogUp",         0, 0},
    {"myHotDogGoldUp",     "myHotDogGoldUp",     0, 0},
    {"myToiletUp",         "myToiletUp",         0, 0},
    {"myToiletGoldUp",     "myToiletGoldUp",     0, 0},
    {"myTurboUp",          "myTurboUp",          0, 0},
    {"myTurboGoldUp",      "myTurboGoldUp",      0, 0},
    {"myFriesUp",          "myFriesUp",          0, 0},
    {"myFriesGoldUp",      "myFriesGoldUp",      0, 0},
    {"myBeerUp",           "myBeerUp",           0, 0},
    {"myBeerGoldUp",       "myBeerGoldUp",       0, 0},
};

// The station's fields as constructed, before any load.
struct FieldRow {
    // A field of priceUp, which need not have a key: priceNext and m_pulpitEkran are listed here
    // but not in kKeyRows.
    const char* field;
    nlohmann::json value;
};

const std::vector<FieldRow> kConstructed{
    {"priceGas", 1}, {"priceGasCent", 0}, {"priceNext", 1}, {"totalMoney", 0}, {"totalMoneyK", 0},
    {"totalMoneyM", 0}, {"totalMoneyB", 0}, {"totalCars", 0}, {"m_pulpitEkran", 3}, {"myMoney", 0},
    {"myStationUp", 1}, {"myDistUp", 0}, {"adRewardedTest", false}, {"my_ClickBonus", 0},
    {"my_CarBonus", 0}, {"my_SpeedBonus", 0},
};
// clang-format on

std::int32_t storedInt(const test::ShippedScene& s, const char* key) {
    // A missing key and a value of another type both give -12345. No test expects that number, so
    // either case fails with a value that stands out in the message.
    auto v = s.stored(key);
    return v && std::holds_alternative<std::int32_t>(*v) ? std::get<std::int32_t>(*v) : -12345;
}

std::string storedText(const test::ShippedScene& s, const char* key) {
    auto v = s.stored(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
}

} // namespace

TEST(StationRows, TheStationIsConstructedWithItsDefaults) {
    for (const FieldRow& r : kConstructed)
        EXPECT_EQ(test::defaultOf("priceUp", r.field), r.value) << r.field;
    // Every saved field starts at the value a new game reads.
    for (const KeyRow& r : kKeyRows)
        EXPECT_EQ(test::defaultOf("priceUp", r.field), r.fallback) << r.field;
    // The distributor count belongs to its own component, so it is asked for there; it starts at
    // 1, not 0.
    EXPECT_EQ(test::defaultOf("dystrybutors", "dystrCount"), 1);
}

TEST(StationRows, ANewGameReadsEveryKeyAtItsDefault) {
    test::ShippedScene s;
    for (const KeyRow& r : kKeyRows)
        EXPECT_EQ(s.field("priceUp", r.field), r.fallback) << r.key;
    EXPECT_EQ(s.field("priceUp", "myMoney"), 0);
    EXPECT_EQ(s.field("dystrybutors", "dystrCount"), 1);
}

TEST(StationRows, EachKeyLoadsItsFieldAndTheSaveWritesItBack) {
    // With false the test calls load() itself, which leaves time to fill the store first. Keys set
    // after load() would not be what the fields were read from.
    test::ShippedScene s(false);
    // Each key gets its own number, 101 for totalCars up to 136 for myBeerGoldUp, so two keys
    // swapped in the station's table show up as two wrong fields.
    std::int32_t v = 100;
    for (const KeyRow& r : kKeyRows)
        s.store.setInt(r.key, ++v);
    // Five billion is above 2147483647, the most a 32-bit integer holds; this amount shows that
    // money goes through text without being cut.
    s.store.setString("myMoneyString", "5000000000");
    s.store.setInt("totalDistributors", 3);
    s.load();
    // The count starts over because the check walks kKeyRows in the same order as the fill.
    v = 100;
    for (const KeyRow& r : kKeyRows)
        EXPECT_EQ(s.field("priceUp", r.field), ++v) << r.key;
    EXPECT_EQ(s.field("priceUp", "myMoney"), 5000000000LL);
    EXPECT_EQ(s.field("dystrybutors", "dystrCount"), 3);

    // New values in every field reach their keys at the next fixed step.
    v = 500;
    // The numbers 501 to 536 differ from the loaded ones, so a key that was not saved would still
    // hold its old number. They also stay below 1000, where statTotalMoney would start to carry
    // earnings between groups.
    for (const KeyRow& r : kKeyRows)
        s.setField("priceUp", r.field, ++v);
    s.setField("priceUp", "myMoney", 6000000000LL);
    s.setField("dystrybutors", "dystrCount", 4);
    // The store is read straight after this one frame, so its 0.05 seconds must be long enough to
    // include a fixed step.
    s.engine.frame(0.05f);
    v = 500;
    for (const KeyRow& r : kKeyRows)
        EXPECT_EQ(storedInt(s, r.key), ++v) << r.key;
    EXPECT_EQ(storedText(s, "myMoneyString"), "6000000000");
    EXPECT_EQ(storedInt(s, "totalDistributors"), 4);
}

TEST(StationRows, TheWipeWritesEachKeyItsValueAndLeavesTheAchievements) {
    test::ShippedScene s(false);
    // No row has 7 as its wipe value, so a key that the wipe missed is seen at once.
    for (const KeyRow& r : kKeyRows)
        s.store.setInt(r.key, 7);
    s.store.setString("myMoneyString", "123456");
    s.store.setInt("totalDistributors", 5);
    s.store.setInt("Achivment4", 1);
    s.load();
    s.frames(1);
    Component* reset = s.component("clearStats");
    ASSERT_NE(reset, nullptr);
    // The wipe is asked for with two presses before the next frame; the test does not check what a
    // single press does.
    reset->onPress();
    reset->onPress();
    s.engine.frame(0.1f);
    // The wipe ends in exactly one scene reload. Without it the stored values below would say
    // nothing about the wipe, so the test stops here.
    ASSERT_EQ(s.engine.reloads(), 1);
    for (const KeyRow& r : kKeyRows)
        EXPECT_EQ(storedInt(s, r.key), r.atWipe) << r.key;
    EXPECT_EQ(storedText(s, "myMoneyString"), "0");
    EXPECT_EQ(storedInt(s, "totalDistributors"), 1);
    EXPECT_EQ(storedInt(s, "Achivment4"), 1);
}
