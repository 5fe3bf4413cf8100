/*
 * Holds the fixed catalogue of purchases and turns its two enums into a scene path or a word. The
 * table is built at compile time, with a macro writing the business entries in pairs, and callers
 * get a view of it, not a copy. An entry's tab can then go through tabPath and its kind through
 * kindName. Nothing here changes at run time, so the functions can be called in any order.
 */
#include "balance/ShopItems.h"

#include <array>

namespace roadside::balance {
namespace {

using enum ShopTab;
using enum ItemKind;

// Expands to two entries, the plain business and its gold twin, which share the price field name
// but read it from different buttons. The arguments must be string literals, because neighbouring
// literals are joined: "ButtonMyjnia" gives ShopPanel/PageLeft/ButtonMyjnia and
// ShopPanel/PageLeft/ButtonMyjniaGold. The second entry ends without a comma; the one after each
// use in the table supplies it.
#define ROADSIDE_BUSINESS(name, button, field)                                                               \
    ShopItem{name, "ShopPanel/PageLeft/" button, Left, Business, field, 1}, ShopItem {                       \
        name " gold", "ShopPanel/PageLeft/" button "Gold", Left, Business, field, 1                          \
    }

// The array's type and length are deduced from the list, so each entry has to name ShopItem, and
// adding one needs no count to be updated. The nine business pairs give 18 entries, the centre and
// right pages 10 each, and the dispenser makes 39.
constexpr std::array kItems{
    ROADSIDE_BUSINESS("car wash", "ButtonMyjnia", "myjniaCena"),
    ROADSIDE_BUSINESS("restaurant", "ButtonRestaurant", "restaurantCena"),
    ROADSIDE_BUSINESS("beer bar", "ButtonBeer", "BeerCena"),
    ROADSIDE_BUSINESS("garage", "ButtonGarage", "garageCena"),
    ROADSIDE_BUSINESS("toilet", "ButtonToilet", "ToiletCena"),
    ROADSIDE_BUSINESS("fries stand", "ButtonFries", "FriesCena"),
    ROADSIDE_BUSINESS("turbo tuning", "ButtonTurbo", "turboCena"),
    ROADSIDE_BUSINESS("grocery", "ButtonGrocery", "GroceryCena"),
    ROADSIDE_BUSINESS("hot-dog stand", "ButtonHotDog", "HotDogCena"),
    ShopItem{"car wash up", "ShopPanel/PageCenter/ButtonMyjniaUp", Center, Upgrade, "myMyjniaUpCena", 0.5},
    ShopItem{"restaurant up", "ShopPanel/PageCenter/ButtonRestUp", Center, Upgrade, "myRestaurantUpCena",
             0.5},
    ShopItem{"beer bar up", "ShopPanel/PageCenter/ButtonBeerUp", Center, Upgrade, "myBeerUpCena", 0.5},
    ShopItem{"garage up", "ShopPanel/PageCenter/ButtonGarageUp", Center, Upgrade, "myGarageUpCena", 0.5},
    ShopItem{"toilet up", "ShopPanel/PageCenter/ButtonToiletUp", Center, Upgrade, "myToiletUpCena", 0.5},
    ShopItem{"fries stand up", "ShopPanel/PageCenter/ButtonFriesUp", Center, Upgrade, "myFriesUpCena", 0.5},
    ShopItem{"turbo tuning up", "ShopPanel/PageCenter/ButtonTurboUp", Center, Upgrade, "myTurboUpCena", 0.5},
    ShopItem{"grocery up", "ShopPanel/PageCenter/ButtonGroceryUp", Center, Upgrade, "myGroceryUpCena", 0.5},
    ShopItem{"hot-dog stand up", "ShopPanel/PageCenter/ButtonHotDogUp", Center, Upgrade, "myHotDogUpCena",
             0.5},
    ShopItem{"station level", "ShopPanel/PageCenter/ButtonStationUp", Center, Station, "myStationUpCena", 0},
    ShopItem{"car wash gold up", "ShopPanel/PageRight/ButtonMyjniaGoldUp", Right, Upgrade,
             "myMyjniaGoldUpCena", 0.5},
    ShopItem{"restaurant gold up", "ShopPanel/PageRight/ButtonRestGoldUp", Right, Upgrade,
             "myRestaurantGoldUpCena", 0.5},
    ShopItem{"beer bar gold up", "ShopPanel/PageRight/ButtonBeerGoldUp", Right, Upgrade, "myBeerGoldUpCena",
             0.5},
    ShopItem{"garage gold up", "ShopPanel/PageRight/ButtonGarageGoldUp", Right, Upgrade, "myGarageGoldUpCena",
             0.5},
    ShopItem{"toilet gold up", "ShopPanel/PageRight/ButtonToiletGoldUp", Right, Upgrade, "myToiletGoldUpCena",
             0.5},
    ShopItem{"fries stand gold up", "ShopPanel/PageRight/ButtonFriesGoldUp", Right, Upgrade,
             "myFriesGoldUpCena", 0.5},
    ShopItem{"turbo tuning gold up", "ShopPanel/PageRight/ButtonTurboGoldUp", Right, Upgrade,
             "myTurboGoldUpCena", 0.5},
    ShopItem{"grocery gold up", "ShopPanel/PageRight/ButtonGroceryGoldUp", Right, Upgrade,
             "myGroceryGoldUpCena", 0.5},
    ShopItem{"hot-dog stand gold up", "ShopPanel/PageRight/ButtonHotDogGoldUp", Right, Upgrade,
             "myHotDogGoldUpCena", 0.5},
    ShopItem{"dispenser upgrade", "ShopPanel/PageRight/ButtonDistributorUp", Right, DispenserUpgrade,
             "myDistUpCena", 0},
    ShopItem{"dispenser", "ButtonDystrybutor", None, Dispenser, "nextPrice", 0},
};

#undef ROADSIDE_BUSINESS

} // namespace

// The span points into the constant table, so it stays valid for the whole program.
std::span<const ShopItem> shopItems() {
    return kItems;
}

// None has no tab to tap, so it leaves the switch and gets the empty path; a caller has to handle
// that case before looking up a button.
std::string_view tabPath(ShopTab tab) {
    switch (tab) {
    case Left:
        return "ShopPanel/TabLeft";
    case Center:
        return "ShopPanel/TabCenter";
    case Right:
        return "ShopPanel/TabRight";
    case None:
        break;
    }
    return "";
}

// There is no default case, so a compiler that warns about unhandled enumerators can point here
// when a kind is added. The final return only covers values outside the enum.
std::string_view kindName(ItemKind kind) {
    switch (kind) {
    case Business:
        return "business";
    case Upgrade:
        return "upgrade";
    case Station:
        return "station";
    case DispenserUpgrade:
        return "dispenser-upgrade";
    case Dispenser:
        return "dispenser";
    }
    return "";
}

} // namespace roadside::balance
