#pragma once
// The shop's three tab pages in the shipped scene and the button classes on
// each, in the order a player buys through them: businesses, then the plain
// upgrades and the station level, then the Gold upgrades and the dispenser
// upgrade (Gold upgrades open only once the Gold tier is owned).
#include "game/shop/BusinessMembers.h"
#include "game/shop/UpgradeMembers.h"

#include <string>
#include <vector>

namespace roadside::test {

struct ShopPage {
    const char* path;
    const char* tab;
    std::vector<std::string> classes;
};

inline std::vector<ShopPage> shopPages() {
    ShopPage left{"ShopPanel/PageLeft", "ShopPanel/TabLeft", {}};
    ShopPage centre{"ShopPanel/PageCenter", "ShopPanel/TabCenter", {}};
    ShopPage right{"ShopPanel/PageRight", "ShopPanel/TabRight", {}};
    for (const auto& m : shop::kBusinessMembers)
        left.classes.push_back(m.className);
    for (const auto& m : shop::kUpgradeMembers) {
        bool gold = std::string(m.className).find("Gold") != std::string::npos ||
                    m.gate == shop::UpgradeGate::BelowStationLevel;
        (gold ? right : centre).classes.push_back(m.className);
    }
    return {left, centre, right};
}

} // namespace roadside::test
