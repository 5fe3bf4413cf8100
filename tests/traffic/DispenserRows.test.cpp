// The dispensers as the player meets them in the game's own scene, with the
// values written out here: the saved count's key and default, the doubling
// price, the tints of the buy button and the column's positions.
#include "game/station/priceUp.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "support/ShippedScene.h"

#include <cstdint>
#include <string>

using namespace roadside;

namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kPressed{1, 1, 1, 100.0f / 255};

// Gives a placeholder text when the object or its label is missing, so a wrong path fails the
// comparison with something readable instead of dereferencing null.
std::string text(test::ShippedScene& s, const char* path) {
    GameObject* o = s.scene().findPath(path);
    return o && o->get<TextLabel>() ? o->get<TextLabel>()->text : "<no label>";
}

Color buttonTint(test::ShippedScene& s) {
    return s.scene().find("ButtonDystrybutor")->get<Image>()->color;
}

int placed(test::ShippedScene& s) {
    int n = 0;
    for (auto& o : s.scene().objects())
        if (o->name() == "Dystrybutor(Clone)") ++n;
    return n;
}

} // namespace

TEST(DispenserRows, ANewGameHasOneDispenserAndTheNextCostsAThousand) {
    test::ShippedScene s;
    s.frames(1);
    EXPECT_EQ(s.field("dystrybutors", "dystrCount"), 1);
    EXPECT_EQ(placed(s), 1);
    EXPECT_EQ(s.field("dystrBuy", "nextPrice"), 1000.0);
    EXPECT_EQ(text(s, "ButtonDystrybutor/DistrPrice"), " 1000");
    EXPECT_EQ(text(s, "StatsDistrybutors"), "DISTRYBUTORS  1");
    GameObject* first = nullptr;
    for (auto& o : s.scene().objects())
        if (o->name() == "Dystrybutor(Clone)") first = o.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->worldPosition(), (Vec3{-12, -0.5f, 0}));
}

TEST(DispenserRows, TheSavedCountSetsTheColumnAndThePriceDoubles) {
    // Passing false leaves the scene unloaded, so the saved count is in the store before load()
    // starts the game from it.
    test::ShippedScene s(false);
    s.store.setInt("totalDistributors", 3);
    s.load();
    s.frames(1);
    EXPECT_EQ(placed(s), 3);
    // The price is 500 doubled once per dispenser: a count of 1 gives 1000, and 3 gives 500 * 8 =
    // 4000.
    EXPECT_EQ(s.field("dystrBuy", "nextPrice"), 4000.0);
    EXPECT_EQ(text(s, "ButtonDystrybutor/DistrPrice"), " 4000");
    EXPECT_EQ(text(s, "StatsDistrybutors"), "DISTRYBUTORS  3");
}

TEST(DispenserRows, GreenFromPricePlusTwoAndAPressBuysAtThePrice) {
    test::ShippedScene s;
    priceUp& station = *s.scene().find("PriceUI")->get<priceUp>();
    station.myMoney = 1001;
    s.frames(1);
    // 1001 already covers the price of 1000, yet the button stays white; the tint only changes at
    // 1002.
    EXPECT_EQ(buttonTint(s), kWhite);
    station.myMoney = 1002;
    s.frames(1);
    EXPECT_EQ(buttonTint(s), kGreen);

    // Exactly the price, so the press must succeed and leave 0.
    station.myMoney = 1000;
    s.frames(1);
    s.component("dystrBuy")->onPress();
    EXPECT_EQ(buttonTint(s), kPressed);
    EXPECT_EQ(station.myMoney, 0);
    // The count rises within the press itself; the new object and the doubled price are checked
    // only after frames have run.
    EXPECT_EQ(s.field("dystrybutors", "dystrCount"), 2);
    s.frames(1); // the press's tint is drawn
    s.component("dystrBuy")->onRelease();
    EXPECT_EQ(buttonTint(s), kWhite);
    s.engine.frame(0.05f);
    EXPECT_EQ(placed(s), 2);
    EXPECT_EQ(s.field("dystrBuy", "nextPrice"), 2000.0);
    auto stored = s.stored("totalDistributors");
    // Stops the test here if the key was never written, because the next line dereferences the
    // optional. std::get then also requires the value to be held as a 32-bit integer.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(std::get<std::int32_t>(*stored), 2);
}
