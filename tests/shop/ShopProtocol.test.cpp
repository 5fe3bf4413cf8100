// The shipped shop played through the automation protocol: every button
// bought out by taps on its hit area, the station's sums rising, and a
// restart on the same store showing the same buttons.
#include "platform/Projection.h"
#include "platform/ui/Camera.h"
#include "shop/ShopPages.h"
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace roadside;
using nlohmann::json;
using shop::kBusinessMembers;
using shop::kUpgradeMembers;

namespace {

// The station's counter of a business button: buyBeerGold -> myBeer.
std::string levelField(const std::string& className) {
    std::string stem = className.substr(3);
    if (auto gold = stem.find("Gold"); gold != std::string::npos) stem.erase(gold);
    return "my" + stem;
}

struct Shop {
    test::ProtocolSession& s;

    json describe(const std::string& cls) { return s.ok({{"op", "object"}, {"component", cls}}); }
    void showPage(const test::ShopPage& p) {
        s.ok({{"op", "event"}, {"object", p.tab}, {"event", "enter"}});
        s.ok({{"op", "frames"}, {"n", 1}});
    }
    // A tap at the middle of the button's hit area, as the menu camera shows it.
    void tap(const std::string& cls) {
        Scene& scene = s.engine().scene();
        GameObject* o = scene.findPath(describe(cls)["path"].get<std::string>());
        ASSERT_NE(o, nullptr);
        Vec3 p = o->worldPosition();
        Vec3 centre{p.x + o->hitArea->x + o->hitArea->w / 2, p.y + o->hitArea->y + o->hitArea->h / 2, 0};
        const Camera& cam = *scene.findPath("MenuCamera")->get<Camera>();
        Vec2 px = projection::worldToScreen(cam, s.engine().input().screenSize(), centre);
        s.ok({{"op", "tap"}, {"x", px.x}, {"y", px.y}});
    }
    json child(const std::string& cls, const std::string& name) {
        return s.ok({{"op", "object"}, {"object", describe(cls)["path"].get<std::string>() + "/" + name}});
    }
    int markers() { return s.ok({{"op", "count"}, {"object", "SoldOut(Clone)"}})["value"].get<int>(); }
    std::int64_t money() { return s.get("PriceUI", "myMoney").get<std::int64_t>(); }
    // Lifetime earnings from their four groups: what the cars paid meanwhile.
    std::int64_t earned() {
        std::int64_t total = 0;
        for (const char* g : {"totalMoneyB", "totalMoneyM", "totalMoneyK", "totalMoney"})
            total = total * 1000 + s.get("PriceUI", g).get<std::int64_t>();
        return total;
    }
};

// What buying everything costs at the prices the scene leaves at their defaults.
std::int64_t wholeShopPrice() {
    std::int64_t sum = 0;
    for (const auto& m : kBusinessMembers)
        sum += m.defaultPrice;
    for (const auto& m : kUpgradeMembers)
        sum += std::int64_t{m.defaultPrice} * (m.cap - m.storedDefault());
    return sum;
}

} // namespace

TEST(ShopProtocol, TapsBuyOutTheShopAndARestartShowsTheSameButtons) {
    test::ProtocolSession s;
    ASSERT_EQ(s.startError(), "");
    Shop shop{s};
    // The menu camera pans to the shop by itself; wait until it rests there.
    s.ok({{"op", "seconds"}, {"s", 4}});
    ASSERT_GE(s.ok({{"op", "object"}, {"object", "MenuCamera"}})["position"][0].get<float>(), 5.5f);
    s.set("PriceUI", "myMoney", 1'000'000'000);
    const std::int64_t earnedBefore = shop.earned();

    std::vector<test::ShopPage> all = test::shopPages();
    shop.showPage(all[0]);
    EXPECT_EQ(s.get("PriceUI", "my_CarBonus"), 0);
    for (const auto& m : kBusinessMembers) {
        SCOPED_TRACE(m.className);
        const std::string level = levelField(m.className);
        const std::int32_t before = s.get("PriceUI", level).get<std::int32_t>();
        shop.tap(m.className);
        EXPECT_EQ(s.get("PriceUI", level), before + 1);
        EXPECT_EQ(shop.child(m.className, "SoldOut(Clone)")["exists"], true);
    }
    EXPECT_EQ(shop.markers(), 18);

    for (const test::ShopPage* p : {&all[1], &all[2]}) {
        shop.showPage(*p);
        for (const std::string& cls : p->classes) {
            SCOPED_TRACE(cls);
            const auto& m = kUpgradeMembers[shop::upgradeIndex(cls)];
            for (std::int32_t n = m.storedDefault(); n < m.cap; ++n) {
                EXPECT_EQ(shop.child(cls, "Count")["text"], std::to_string(n) + m.textSuffix);
                shop.tap(cls);
            }
            s.ok({{"op", "frames"}, {"n", 1}});
            EXPECT_EQ(shop.child(cls, "Count")["text"], std::to_string(m.cap) + m.textSuffix);
            EXPECT_EQ(s.ok({{"op", "store"}, {"key", m.storeKey()}})["value"], m.cap);
        }
        EXPECT_EQ(shop.markers(), static_cast<int>(p->classes.size()));
    }
    // Levels add whole, upgrade counters halved: 3 x 2 + six upgrades at 5 (2
    // each); the car bonus has the beer bar's plain upgrade at 10 (5).
    EXPECT_EQ(s.get("PriceUI", "my_ClickBonus"), 18);
    EXPECT_EQ(s.get("PriceUI", "my_CarBonus"), 21);
    EXPECT_EQ(s.get("PriceUI", "my_SpeedBonus"), 18);
    EXPECT_EQ(s.get("PriceUI", "myStationUp"), 6);
    EXPECT_EQ(s.get("PriceUI", "myDistUp"), 4);
    EXPECT_EQ(1'000'000'000 - shop.money() + (shop.earned() - earnedBefore), wholeShopPrice())
        << "every price charged once, exactly";

    s.ok({{"op", "frames"}, {"n", 3}}); // the periodic save writes the business levels
    test::ProtocolSession again = s.restart();
    Shop restarted{again};
    again.ok({{"op", "seconds"}, {"s", 4}});
    for (const test::ShopPage& p : all) {
        restarted.showPage(p);
        EXPECT_EQ(restarted.markers(), static_cast<int>(p.classes.size())) << p.tab;
        for (const std::string& cls : p.classes) {
            SCOPED_TRACE(cls);
            EXPECT_EQ(restarted.child(cls, "SoldOut(Clone)")["exists"], true);
            EXPECT_EQ(restarted.describe(cls)["tint"], json::array({1, 1, 1, 1}));
            if (shop::upgradeIndex(cls) < kUpgradeMembers.size()) {
                const auto& m = kUpgradeMembers[shop::upgradeIndex(cls)];
                EXPECT_EQ(restarted.child(cls, "Count")["text"], std::to_string(m.cap) + m.textSuffix);
            }
        }
    }
}
