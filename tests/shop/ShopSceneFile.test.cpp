// assets/scene/shop.json against the shop's rows (BusinessMembers.h,
// UpgradeMembers.h): every row has its button in the file, on its page, under
// its object name, with its icon, caption and price, and the file has no shop
// button the rows do not know. A row changed on one side only fails here.
#include "game/shop/BusinessMembers.h"
#include "game/shop/UpgradeMembers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>

using namespace roadside;
using nlohmann::json;

namespace {

// A list under a key, by reference (json::value would hand back a copy).
const json& listOf(const json& o, const char* key) {
    static const json none = json::array();
    return o.contains(key) ? o.at(key) : none;
}

// The shop file's top objects by the class of the shop button they carry
// (a component type that starts with "buy").
std::map<std::string, json> buttonsByClass() {
    std::ifstream in(ROADSIDE_SOURCE_DIR "/assets/scene/shop.json");
    EXPECT_TRUE(in.good());
    const json file = json::parse(in);
    std::map<std::string, json> out;
    for (const json& o : file.at("objects"))
        for (const json& c : listOf(o, "components")) {
            const std::string type = c.at("type");
            if (type.rfind("buy", 0) != 0) continue;
            EXPECT_FALSE(out.contains(type)) << "two buttons carry " << type;
            out[type] = o;
        }
    return out;
}

const json* child(const json& o, const std::string& name) {
    for (const json& c : listOf(o, "children"))
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// The first component of that type on the object (null when none), and
// one of its fields as text ("<none>" when missing).
std::string fieldOf(const json* o, const std::string& type, const std::string& key) {
    if (!o) return "<no object>";
    for (const json& c : listOf(*o, "components"))
        if (c.value("type", "") == type) return c.contains(key) ? c.at(key).get<std::string>() : "<none>";
    return "<no " + type + ">";
}

struct Expected {
    const char* className;
    std::string page;
    const char* button;
    const char* icon;
    const char* label;
    std::int32_t price;
    bool counted; // upgrades show their count beside the price
};

std::vector<Expected> rows() {
    std::vector<Expected> out;
    for (const shop::BusinessMember& m : shop::kBusinessMembers)
        out.push_back({m.className, shop::pagePath(shop::kBusinessPage), m.button, m.icon, m.label,
                       m.defaultPrice, false});
    for (const shop::UpgradeMember& m : shop::kUpgradeMembers)
        out.push_back({m.className, shop::pagePath(m.page), m.button, m.icon, m.label, m.defaultPrice, true});
    return out;
}

} // namespace

TEST(ShopSceneFile, EveryRowHasItsButtonWithItsObjectPageIconCaptionAndPrice) {
    const std::map<std::string, json> buttons = buttonsByClass();
    for (const Expected& r : rows()) {
        SCOPED_TRACE(r.className);
        auto it = buttons.find(r.className);
        ASSERT_NE(it, buttons.end()) << "no button in shop.json";
        const json& o = it->second;
        EXPECT_EQ(o.value("name", ""), r.button);
        EXPECT_EQ(o.value("parent", ""), r.page);
        EXPECT_EQ(fieldOf(child(o, "Icon"), "Image", "sprite"), r.icon);
        EXPECT_EQ(fieldOf(child(o, "Name"), "TextLabel", "text"), r.label);
        EXPECT_EQ(fieldOf(child(o, "Price"), "TextLabel", "text"), std::to_string(r.price));
        EXPECT_EQ(child(o, "Count") != nullptr, r.counted);
    }
}

TEST(ShopSceneFile, HoldsNoShopButtonTheRowsDoNotKnow) {
    std::set<std::string> known;
    for (const Expected& r : rows())
        known.insert(r.className);
    for (const auto& [className, object] : buttonsByClass())
        EXPECT_TRUE(known.contains(className)) << className << " on " << object.value("name", "");
}
