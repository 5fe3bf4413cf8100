#include "balance/ShopItems.h"

#include "game/shop/BusinessMembers.h"
#include "game/shop/UpgradeMembers.h"

#include <cctype>
#include <string>
#include <vector>

namespace roadside::balance {
namespace {

using enum ShopTab;
using enum ItemKind;

ShopTab tabOf(shop::ShopPage page) {
    switch (page) {
    case shop::ShopPage::Left:
        return Left;
    case shop::ShopPage::Center:
        return Center;
    case shop::ShopPage::Right:
        return Right;
    }
    return None;
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string pathOf(shop::ShopPage page, const char* button) {
    return std::string(shop::pagePath(page)) + "/" + button;
}

// The shop's own rows in the order a player meets them: the businesses (each
// plain tier, then its Gold tier), the centre page's upgrades, the right
// page's, and last the dispenser button on the station screen. Names are the
// buttons' captions in lower case, with the tier: "car wash gold", "diner up",
// "diner gold up".
std::vector<ShopItem> makeItems() {
    std::vector<ShopItem> items;
    for (const shop::BusinessMember& m : shop::kBusinessMembers) {
        std::string name = lowerCase(m.label);
        if (m.tier == shop::BusinessTier::Gold) name += " gold";
        items.push_back({name, pathOf(shop::kBusinessPage, m.button), tabOf(shop::kBusinessPage), Business,
                         m.priceField, 1});
    }
    for (const shop::ShopPage page : {shop::ShopPage::Center, shop::ShopPage::Right}) {
        for (const shop::UpgradeMember& m : shop::kUpgradeMembers) {
            if (m.page != page) continue;
            const ItemKind kind = m.gate == shop::UpgradeGate::None                ? Station
                                  : m.gate == shop::UpgradeGate::BelowStationLevel ? DispenserUpgrade
                                                                                   : Upgrade;
            std::string name = lowerCase(m.label);
            // Gold upgrades open once the Gold tier is owned (business level 2).
            const bool goldTier = m.gate == shop::UpgradeGate::BusinessLevel && m.openingLevel == 2;
            if (goldTier && name.ends_with(" up")) name.insert(name.size() - 3, " gold");
            items.push_back({name, pathOf(m.page, m.button), tabOf(m.page), kind, m.priceField,
                             kind == Upgrade ? 0.5 : 0});
        }
    }
    items.push_back({"dispenser", "ButtonDystrybutor", None, Dispenser, "nextPrice", 0});
    return items;
}

} // namespace

std::span<const ShopItem> shopItems() {
    static const std::vector<ShopItem> items = makeItems();
    return items;
}

std::string_view tabPath(ShopTab tab) {
    switch (tab) {
    case Left:
        return shop::tabPath(shop::ShopPage::Left);
    case Center:
        return shop::tabPath(shop::ShopPage::Center);
    case Right:
        return shop::tabPath(shop::ShopPage::Right);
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
