// The shop's rows as the player meets them, written out here: class, caption,
// price field, price, store key, counter, cap and pressed tint of every button,
// checked against the registry and the game's own scene. A wrong number in a
// member table or in the scene fails here.
#include "game/station/priceUp.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "support/ShippedScene.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace roadside;

namespace {

// Keeps the expected shop as two literal tables and walks every row through the shipped scene.
// Tests that need a certain level fill the store first and then call loadShop, because buttons
// take their levels at start. Money is set on the station right before each press, and presses go
// straight to the component with no frame between, so sums, counters and pressed tints can be
// compared exactly. The small helpers look buttons up by class name and turn a missing label or
// image into a value that fails the comparison.
constexpr Color kPressedWhite{1, 1, 1, 100.0f / 255};
// Differs from the white tint in blue alone, 225 of 255 or about 0.88; both share an alpha of
// about 0.39.
constexpr Color kPressedCream{1, 1, 225.0f / 255, 100.0f / 255};

// The plain and Gold rows of one business share the counter and the name of the price field, yet
// each class has its own price: myjniaCena is 10000 on buyMyjnia and 20000 on buyMyjniaGold.
struct BusinessRow {
    const char* className;
    const char* caption;
    // Decides the level a purchase starts from: 0 for a plain row, 1 for a Gold row.
    bool gold;
    const char* storeKey;
    const char* counter;
    const char* priceField;
    std::int32_t price;
    Color pressed;
};

// clang-format off
const std::vector<BusinessRow> kBusinessRows{
    {"buyMyjnia",         "Car wash",      false, "myjnia",     "myMyjnia",     "myjniaCena",     10000,  kPressedWhite},
    {"buyMyjniaGold",     "Car wash",      true,  "myjnia",     "myMyjnia",     "myjniaCena",     20000,  kPressedWhite},
    {"buyRestaurant",     "Diner",         false, "restaurant", "myRestaurant", "restaurantCena", 20000,  kPressedCream},
    {"buyRestaurantGold", "Diner",         true,  "restaurant", "myRestaurant", "restaurantCena", 40000,  kPressedCream},
    {"buyBeer",           "Beer bar",      false, "beer",       "myBeer",       "BeerCena",       60000,  kPressedWhite},
    {"buyBeerGold",       "Beer bar",      true,  "beer",       "myBeer",       "BeerCena",       110000, kPressedWhite},
    {"buyGarage",         "Garage",        false, "garage",     "myGarage",     "garageCena",     40000,  kPressedCream},
    {"buyGarageGold",     "Garage",        true,  "garage",     "myGarage",     "garageCena",     80000,  kPressedCream},
    {"buyToilet",         "Toilet",        false, "toilet",     "myToilet",     "ToiletCena",     50000,  kPressedWhite},
    {"buyToiletGold",     "Toilet",        true,  "toilet",     "myToilet",     "ToiletCena",     90000,  kPressedWhite},
    {"buyFries",          "Fries",         false, "fries",      "myFries",      "FriesCena",      50000,  kPressedWhite},
    {"buyFriesGold",      "Fries",         true,  "fries",      "myFries",      "FriesCena",      100000, kPressedWhite},
    {"buyTurbo",          "Turbo",         false, "turbo",      "myTurbo",      "turboCena",      50000,  kPressedWhite},
    {"buyTurboGold",      "Turbo",         true,  "turbo",      "myTurbo",      "turboCena",      80000,  kPressedWhite},
    {"buyGrocery",        "Grocery",       false, "grocery",    "myGrocery",    "GroceryCena",    50000,  kPressedWhite},
    {"buyGroceryGold",    "Grocery",       true,  "grocery",    "myGrocery",    "GroceryCena",    90000,  kPressedWhite},
    {"buyHotDog",         "Hot dog",       false, "hotDog",     "myHotDog",     "HotDogCena",     50000,  kPressedWhite},
    {"buyHotDogGold",     "Hot dog",       true,  "hotDog",     "myHotDog",     "HotDogCena",     90000,  kPressedWhite},
};

// Describes an upgrade bought step by step, where a business button sells a single step. The price
// is the same for each step the tests buy.
struct UpgradeRow {
    const char* className;
    const char* caption;
    // The store key, which is also the name of the station's counter.
    const char* storeKey;
    // The counter value at which buying stops and the sold-out marker appears.
    std::int32_t cap;
    // Written out apart from the cap, so a label with the wrong total fails: buyBeerUp at 9 must
    // read "9/10".
    const char* suffix;
    const char* priceField;
    std::int32_t price;
};

// Two rows differ from the usual cap of 5 among the business upgrades and the rest: buyBeerUp and
// the last two, so a cap cannot be assumed from its neighbours.
const std::vector<UpgradeRow> kUpgradeRows{
    {"buyMyjniaUp",      "Car wash up",   "myMyjniaUp",         5,  "/5",  "myMyjniaUpCena",         20000},
    {"buyMyjniaGoldUp",  "Car wash up",   "myMyjniaGoldUp",     5,  "/5",  "myMyjniaGoldUpCena",     30000},
    {"buyRestUp",        "Diner up",      "myRestaurantUp",     5,  "/5",  "myRestaurantUpCena",     30000},
    {"buyRestGoldUp",    "Diner up",      "myRestaurantGoldUp", 5,  "/5",  "myRestaurantGoldUpCena", 40000},
    {"buyBeerUp",        "Beer bar up",   "myBeerUp",           10, "/10", "myBeerUpCena",           40000},
    {"buyBeerGoldUp",    "Beer bar up",   "myBeerGoldUp",       5,  "/5",  "myBeerGoldUpCena",       60000},
    {"buyGarageUp",      "Garage up",     "myGarageUp",         5,  "/5",  "myGarageUpCena",         40000},
    {"buyGarageGoldUp",  "Garage up",     "myGarageGoldUp",     5,  "/5",  "myGarageGoldUpCena",     60000},
    {"buyToiletUp",      "Toilet up",     "myToiletUp",         5,  "/5",  "myToiletUpCena",         40000},
    {"buyToiletGoldUp",  "Toilet up",     "myToiletGoldUp",     5,  "/5",  "myToiletGoldUpCena",     60000},
    {"buyFriesUp",       "Fries up",      "myFriesUp",          5,  "/5",  "myFriesUpCena",          40000},
    {"buyFriesGoldUp",   "Fries up",      "myFriesGoldUp",      5,  "/5",  "myFriesGoldUpCena",      60000},
    {"buyTurboUp",       "Turbo up",      "myTurboUp",          5,  "/5",  "myTurboUpCena",          40000},
    {"buyTurboGoldUp",   "Turbo up",      "myTurboGoldUp",      5,  "/5",  "myTurboGoldUpCena",      60000},
    {"buyGroceryUp",     "Grocery up",    "myGroceryUp",        5,  "/5",  "myGroceryUpCena",        40000},
    {"buyGroceryGoldUp", "Grocery up",    "myGroceryGoldUp",    5,  "/5",  "myGroceryGoldUpCena",    60000},
    {"buyHotDogUp",      "Hot dog up",    "myHotDogUp",         5,  "/5",  "myHotDogUpCena",         40000},
    {"buyHotDogGoldUp",  "Hot dog up",    "myHotDogGoldUp",     5,  "/5",  "myHotDogGoldUpCena",     60000},
    {"buyStationUp",     "Station level", "myStationUp",        6,  "/6",  "myStationUpCena",        100000},
    {"buyDistributorUp", "Faster pumps",  "myDistUp",           4,  "/4",  "myDistUpCena",           60000},
};
// clang-format on

const char* const kBusinessKeys[] = {"myjnia", "restaurant", "garage", "turbo", "grocery",
                                     "hotDog", "toilet",     "fries",  "beer"};

// Loads the scene with all three shop pages shown (only the left one is at
// the start), so every button has started and runs its frames.
void loadShop(test::ShippedScene& s) {
    // Store values have to be in place before this call; a level written later would not reach
    // buttons that read theirs on start.
    s.load();
    for (const char* page : {"ShopPanel/PageLeft", "ShopPanel/PageCenter", "ShopPanel/PageRight"})
        s.scene().findPath(page)->setActive(true);
    // Besides starting the buttons, this frame fills in the count labels that the cap test reads
    // before its first press.
    s.frames(1);
}

// A text the player reads on the button: its "Price" or "Name" label.
std::string labelOf(test::ShippedScene& s, const char* className, const char* child) {
    // A missing button, child or text component gives a text such as "<no label Price>", so the
    // comparison fails with a readable message and no null pointer is followed.
    GameObject* o = s.carrierOf(className);
    GameObject* label = o ? o->child(child) : nullptr;
    return label && label->get<TextLabel>() ? label->get<TextLabel>()->text
                                            : std::string("<no label ") + child + ">";
}

std::string priceLabel(test::ShippedScene& s, const char* className) {
    return labelOf(s, className, "Price");
}

// A missing button also answers false, so a test that expects false must first make sure the
// button exists, as the cap test does.
bool showsSoldOut(test::ShippedScene& s, const char* className) {
    GameObject* o = s.carrierOf(className);
    return o && o->child("SoldOut(Clone)") != nullptr;
}

// The fallback of -1 in every channel matches neither pressed tint, so a missing button or image
// fails the check.
Color tintOf(test::ShippedScene& s, const char* className) {
    GameObject* o = s.carrierOf(className);
    return o && o->get<Image>() ? o->get<Image>()->color : Color{-1, -1, -1, -1};
}

// Looks the station up anew at each call and follows the result without a check, so the scene must
// be loaded and must hold a PriceUI object.
priceUp& station(test::ShippedScene& s) {
    return *s.scene().find("PriceUI")->get<priceUp>();
}

// A press over the button, between frames.
void press(test::ShippedScene& s, const char* className) {
    // The ASSERT leaves this helper and not the calling test, which goes on and fails its own
    // checks as well.
    Component* c = s.component(className);
    ASSERT_NE(c, nullptr) << className;
    c->onPress();
}

// Reads the counter by its field name, so the names written in the tables are checked against the
// registered fields too.
std::int32_t stationCounter(test::ShippedScene& s, const char* counter) {
    return s.field("priceUp", counter).get<std::int32_t>();
}

} // namespace

// Three copies of a price must agree: the class default, the value set in the scene and the text
// on the label. For buyMyjnia these are 10000, 10000 and "10000", with no separator or currency
// sign in the text.
TEST(ShopRows, EveryPriceIsTheSameInTheClassTheSceneAndThePriceLabel) {
    test::ShippedScene s;
    for (const BusinessRow& r : kBusinessRows) {
        SCOPED_TRACE(r.className);
        EXPECT_EQ(test::defaultOf(r.className, r.priceField), r.price);
        EXPECT_EQ(s.field(r.className, r.priceField), r.price);
        EXPECT_EQ(priceLabel(s, r.className), std::to_string(r.price));
    }
    for (const UpgradeRow& r : kUpgradeRows) {
        SCOPED_TRACE(r.className);
        EXPECT_EQ(test::defaultOf(r.className, r.priceField), r.price);
        EXPECT_EQ(s.field(r.className, r.priceField), r.price);
        EXPECT_EQ(priceLabel(s, r.className), std::to_string(r.price));
    }
}

// Both tiers of a business carry the same caption, so the class name in the message is what tells
// which button failed.
TEST(ShopRows, EveryButtonShowsItsCaption) {
    test::ShippedScene s;
    for (const BusinessRow& r : kBusinessRows)
        EXPECT_EQ(labelOf(s, r.className, "Name"), r.caption) << r.className;
    for (const UpgradeRow& r : kUpgradeRows)
        EXPECT_EQ(labelOf(s, r.className, "Name"), r.caption) << r.className;
}

// The two passes use separate scenes, because a Gold button sells only from level 1 and a plain
// one from level 0.
TEST(ShopRows, EachBusinessButtonBuysItsTierAtItsPriceWithItsPressedTint) {
    // A new game for the plain tiers, every business at level 1 for the Gold tiers.
    for (const bool gold : {false, true}) {
        test::ShippedScene s(false);
        // The plain pass stores explicit zeros, so its starting level does not rest on what a
        // missing key gives.
        for (const char* key : kBusinessKeys)
            s.store.setInt(key, gold ? 1 : 0);
        loadShop(s);
        for (const BusinessRow& r : kBusinessRows) {
            // In the Gold pass the plain buttons are already sold, and in the plain pass the Gold
            // ones are still closed when the scene starts.
            if (r.gold != gold) continue;
            SCOPED_TRACE(r.className);
            // One below the price, such as 9999 for buyMyjnia, must leave the counter where it
            // was.
            station(s).myMoney = r.price - 1;
            press(s, r.className);
            EXPECT_EQ(stationCounter(s, r.counter), gold ? 1 : 0) << "bought below the price";
            // Exactly the price must buy and leave 0, which shows both that the bound is inclusive
            // and that the whole price is charged.
            station(s).myMoney = r.price;
            press(s, r.className);
            EXPECT_EQ(station(s).myMoney, 0);
            EXPECT_EQ(stationCounter(s, r.counter), gold ? 2 : 1);
            // Has to come before any release or frame, since either one replaces the pressed tint.
            EXPECT_EQ(tintOf(s, r.className), r.pressed);
            EXPECT_TRUE(showsSoldOut(s, r.className));
        }
    }
}

TEST(ShopRows, EachButtonReadsItsOwnStoreKeyOnStart) {
    // Every business at level 2 and every upgrade at its cap: each of the 38
    // buttons finds its own key and starts sold out.
    test::ShippedScene s(false);
    // Level 2 means both tiers are owned, so one value per key sells out the plain and the Gold
    // button together.
    for (const char* key : kBusinessKeys)
        s.store.setInt(key, 2);
    for (const UpgradeRow& r : kUpgradeRows)
        s.store.setInt(r.storeKey, r.cap);
    loadShop(s);
    // Nothing is pressed in this test, so a marker can come only from the level read at start; a
    // button reading a wrong key would show none.
    for (const BusinessRow& r : kBusinessRows)
        EXPECT_TRUE(showsSoldOut(s, r.className)) << r.className;
    for (const UpgradeRow& r : kUpgradeRows)
        EXPECT_TRUE(showsSoldOut(s, r.className)) << r.className;
}

// Takes each upgrade through its last step, from cap - 1 to cap, then presses once more. For
// buyBeerUp that is "9/10", a purchase to 10, and a refused press.
TEST(ShopRows, EachUpgradeStopsAtItsCapAndWritesItsKeyAtOnce) {
    // Every business owned in both tiers and each upgrade one step below its
    // cap; the station level one below its top, so the dispenser upgrade,
    // stored at 3, is open.
    test::ShippedScene s(false);
    // Owning both tiers opens the Gold upgrades as well as the plain ones.
    for (const char* key : kBusinessKeys)
        s.store.setInt(key, 2);
    for (const UpgradeRow& r : kUpgradeRows)
        s.store.setInt(r.storeKey, r.cap - 1);
    loadShop(s);
    for (const UpgradeRow& r : kUpgradeRows) {
        SCOPED_TRACE(r.className);
        Component* button = s.component(r.className);
        // Stops before the pointer is used, and also shows that the button exists for the lookups
        // below.
        ASSERT_NE(button, nullptr);
        GameObject* count = s.carrierOf(r.className)->child("Count");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->get<TextLabel>()->text, std::to_string(r.cap - 1) + r.suffix);
        EXPECT_FALSE(showsSoldOut(s, r.className));

        station(s).myMoney = r.price;
        press(s, r.className);
        // Releasing ends this press, so the one at the cap is refused because of the level and not
        // because the button is still held.
        button->onRelease();
        EXPECT_EQ(station(s).myMoney, 0);
        EXPECT_EQ(stationCounter(s, r.storeKey), r.cap);
        // No frame has run since the purchase, so the value can only come from the press itself.
        // The ASSERT also guards the dereference on the next line.
        ASSERT_TRUE(s.stored(r.storeKey).has_value());
        // The get throws if the stored value has another type, so this checks that the level is
        // kept as a 32-bit integer.
        EXPECT_EQ(std::get<std::int32_t>(*s.stored(r.storeKey)), r.cap);
        EXPECT_TRUE(showsSoldOut(s, r.className));

        // At the cap a press with money buys nothing more.
        station(s).myMoney = r.price;
        // The full price is back on the station, so a shortage of money cannot be the reason for
        // this refusal.
        press(s, r.className);
        button->onRelease();
        EXPECT_EQ(station(s).myMoney, r.price);
        EXPECT_EQ(stationCounter(s, r.storeKey), r.cap);
        station(s).myMoney = 0;
    }
    // The labels are compared after a frame and not right after the press, so the buttons have had
    // a chance to redraw the new count.
    s.frames(1);
    for (const UpgradeRow& r : kUpgradeRows)
        EXPECT_EQ(s.carrierOf(r.className)->child("Count")->get<TextLabel>()->text,
                  std::to_string(r.cap) + r.suffix)
            << r.className;
}

TEST(ShopRows, UpgradesPressToTheCommonTint) {
    test::ShippedScene s(false);
    // The upgrade needs its business to be owned; the other keys stay unset because only the beer
    // bar is pressed.
    s.store.setInt("beer", 2);
    loadShop(s);
    // This is exactly the price of buyBeerUp, so the 0 checked at the end proves that the tint
    // came from a press that bought.
    station(s).myMoney = 40000;
    press(s, "buyBeerUp");
    EXPECT_EQ(tintOf(s, "buyBeerUp"), kPressedWhite);
    EXPECT_EQ(station(s).myMoney, 0);
}
