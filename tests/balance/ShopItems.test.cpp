// The balance lab's shop list, made from the shop's rows: every button in
// the order a player meets them, where it sits and what a purchase adds.
#include "balance/ShopItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roadside::balance {
namespace {

using enum ShopTab;
using enum ItemKind;

// Checks a sample of the entries that shopItems() returns against a hand-written table, then the
// page order of the whole list. A table row carries the position where it expects its entry, so an
// entry inserted or moved shifts its neighbours and fails here even when its own data is right.
// The closing loop compares neighbours, which also covers the entries that the table leaves out.
struct Row {
    std::size_t index;
    const char* name;
    const char* path;
    ShopTab tab;
    ItemKind kind;
    // Two entries can share one price field: the car wash and its gold version both name
    // myjniaCena.
    const char* priceField;
    // In the table this is 1 for a Business row, 0.5 for an Upgrade row and 0 for the station
    // level, the pumps and the dispenser.
    double bonus;
};

TEST(ShopItems, EachPageInTheOrderAPlayerMeetsIt) {
    // clang-format off
    const std::vector<Row> rows{
        {0,  "car wash",         "ShopPanel/PageLeft/ButtonMyjnia",          Left,   Business,         "myjniaCena",          1},
        {1,  "car wash gold",    "ShopPanel/PageLeft/ButtonMyjniaGold",      Left,   Business,         "myjniaCena",          1},
        {3,  "diner gold",       "ShopPanel/PageLeft/ButtonRestaurantGold",  Left,   Business,         "restaurantCena",      1},
        {17, "hot dog gold",     "ShopPanel/PageLeft/ButtonHotDogGold",      Left,   Business,         "HotDogCena",          1},
        {18, "car wash up",      "ShopPanel/PageCenter/ButtonMyjniaUp",      Center, Upgrade,          "myMyjniaUpCena",      0.5},
        {19, "diner up",         "ShopPanel/PageCenter/ButtonRestUp",        Center, Upgrade,          "myRestaurantUpCena",  0.5},
        {26, "hot dog up",       "ShopPanel/PageCenter/ButtonHotDogUp",      Center, Upgrade,          "myHotDogUpCena",      0.5},
        {27, "station level",    "ShopPanel/PageCenter/ButtonStationUp",     Center, Station,          "myStationUpCena",     0},
        {28, "car wash gold up", "ShopPanel/PageRight/ButtonMyjniaGoldUp",   Right,  Upgrade,          "myMyjniaGoldUpCena",  0.5},
        {36, "hot dog gold up",  "ShopPanel/PageRight/ButtonHotDogGoldUp",   Right,  Upgrade,          "myHotDogGoldUpCena",  0.5},
        {37, "faster pumps",     "ShopPanel/PageRight/ButtonDistributorUp",  Right,  DispenserUpgrade, "myDistUpCena",        0},
        {38, "dispenser",        "ButtonDystrybutor",                        None,   Dispenser,        "nextPrice",           0},
    };
    // clang-format on
    const auto items = shopItems();
    // This has to stop the test on a mismatch: the table indexes up to 38, which a shorter list
    // would not hold.
    ASSERT_EQ(items.size(), 39u) << "38 shop buttons and the dispenser";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ShopItem& item = items[r.index];
        EXPECT_EQ(item.name, r.name);
        EXPECT_EQ(item.path, r.path);
        EXPECT_EQ(item.tab, r.tab);
        EXPECT_EQ(item.kind, r.kind);
        EXPECT_EQ(item.priceField, r.priceField);
        // An exact comparison works here because 0, 0.5 and 1 have exact binary forms.
        EXPECT_EQ(item.bonus, r.bonus);
    }
    // The pages one after another, the station screen's button last.
    const auto order = [](ShopTab t) { return t == None ? 4 : static_cast<int>(t); };
    // Equal neighbours pass, since many entries share a page. None counts as 4 to put the
    // dispenser behind the three pages.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(order(items[i - 1].tab), order(items[i].tab))
            << items[i].name << " after " << items[i - 1].name;
}

} // namespace
} // namespace roadside::balance
