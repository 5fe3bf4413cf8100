#pragma once
// What a player can buy and where its button is: the 38 shop buttons on
// the shop's three tab pages and the dispenser button on the station
// screen. The price is read from the button's own component (the field
// named here); the bonus is what the purchase adds to the bonus sums the
// station shows: a business tier 1, an upgrade step 1/2 (every second step
// adds one), station levels, dispenser upgrades and dispensers nothing.
// Made from the shop's own rows (game/shop/BusinessMembers.h and
// UpgradeMembers.h).
#include <span>
#include <string>
#include <string_view>

namespace roadside::balance {

enum class ShopTab { None, Left, Center, Right };

enum class ItemKind { Business, Upgrade, Station, DispenserUpgrade, Dispenser };

struct ShopItem {
    std::string name; // short name for the events and charts
    std::string path; // the button's scene path
    ShopTab tab;      // the tab that shows it (None: on the station screen)
    ItemKind kind;
    std::string_view priceField; // price field of the button's component
    double bonus;
};

std::span<const ShopItem> shopItems();
// The tab buttons, the menu button that opens the shop.
std::string_view tabPath(ShopTab tab);
inline constexpr std::string_view kShopButton = "MenuCamera/Bar/ButtonShop";
// "business", "upgrade", ... for the events file.
std::string_view kindName(ItemKind kind);

} // namespace roadside::balance
