// The dispenser row: placing from the stored count, the buy button's price,
// tint and purchase, the two labels and the dispensers' look.
#include "game/station/priceUp.h"
#include "game/traffic/dystrBuy.h"
#include "game/traffic/dystrybutors.h"
#include "game/traffic/upDistributor.h"
#include "support/TestGame.h"

#include <limits>
#include <string>

using namespace roadside;

namespace {

// The smallest scene with all the parts that work together. Copies of template D are found as
// "D(Clone)", and the sprite sits on the child Art, 10.8 to the right of the copy's own position.
// The five sprite names match upgrade levels 0 to 4.
const char* kScene = R"({"objects":[
  {"name":"PriceUI","components":[{"type":"priceUp"}]},
  {"name":"Dystrybutory","components":[{"type":"dystrybutors","dystrTemplate":"D"}]},
  {"name":"ButtonDystrybutor","components":[{"type":"Image"},{"type":"AudioSource"},
     {"type":"dystrBuy","audioBuy":"buy"}]},
  {"name":"Price","components":[{"type":"TextLabel"},{"type":"showDistrPrice"}]},
  {"name":"Count","components":[{"type":"TextLabel"},{"type":"statsDistrybutors"}]}],
  "templates":{"D":{"children":[{"name":"Art","position":[10.8,0,0],"components":[{"type":"SpriteRenderer"},
     {"type":"upDistributor","m_Sprite":["d0","d1","d2","d3","d4"]}]}]}},
  "clips":{"buy":{"length":0.3}}})";

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kPressed{1, 1, 1, 100.0f / 255.0f};

struct Row {
    test::TestGame game;
    // A negative count writes no key, which gives a new game; 0 is written, so a stored zero can
    // be told apart from a missing one.
    explicit Row(int stored = -1) {
        if (stored >= 0) game.store.setInt("totalDistributors", stored);
        game.load(kScene);
        // One step lets the row place its dispensers and the labels fill in before a test looks at
        // them.
        game.step();
    }
    priceUp& price() { return *game.scene().find("PriceUI")->get<priceUp>(); }
    dystrybutors& row() { return *game.scene().find("Dystrybutory")->get<dystrybutors>(); }
    GameObject& buttonObject() { return *game.scene().find("ButtonDystrybutor"); }
    dystrBuy& button() { return *buttonObject().get<dystrBuy>(); }
    Color tint() { return buttonObject().get<Image>()->color; }
    std::string text(const char* o) { return game.scene().find(o)->get<TextLabel>()->text; }
    const std::vector<GameObject*>& placed() { return game.scene().findAll("D(Clone)"); }
};

} // namespace

TEST(Dispensers, NewGameHasOneDispenserAtTheTopOfTheColumnAndPriceOneThousand) {
    Row r;
    ASSERT_EQ(r.placed().size(), 1u);
    EXPECT_EQ(r.placed()[0]->worldPosition(), (Vec3{-12, -0.5f, 0}));
    // The copy stands at -12 and Art is offset by 10.8, so the picture appears at -1.2.
    EXPECT_FLOAT_EQ(r.placed()[0]->child("Art")->worldPosition().x, -1.2f);
    EXPECT_EQ(r.text("Price"), " 1000");
    EXPECT_EQ(r.text("Count"), "DISTRYBUTORS  1");
}

TEST(Dispensers, StoredCountPlacesTheColumnGoingDown) {
    Row r(4);
    ASSERT_EQ(r.placed().size(), 4u);
    float y = -0.5f;
    for (GameObject* d : r.placed()) {
        EXPECT_FLOAT_EQ(d->worldPosition().y, y);
        // Each dispenser stands 1.9 below the one before: -0.5, -2.4, -4.3, -6.2.
        y -= 1.9f;
    }
    EXPECT_EQ(r.row().currentDystrCount, 4);
    EXPECT_EQ(r.text("Price"), " 8000");

    Row none(0); // a count of 0 or less places nothing and stays as read
    EXPECT_TRUE(none.placed().empty());
    EXPECT_EQ(none.row().dystrCount, 0);
}

TEST(Dispensers, DamagedHugeCountPlacesACappedColumnAndShowsTheWholePrice) {
    Row r(2000000000);
    // The cap limits only the objects created; the count itself stays as stored, and the price is
    // still worked out from it.
    EXPECT_EQ(r.placed().size(), static_cast<std::size_t>(dystrybutors::kMaxPlaced));
    EXPECT_EQ(r.row().dystrCount, 2000000000);
    // Doubling the price this many times goes past the floating-point range, so it becomes
    // infinity.
    EXPECT_EQ(r.text("Price"), " inf");
    // Even the largest amount of money the field can hold is finite, so it stays below an infinite
    // price.
    r.price().myMoney = std::numeric_limits<std::int64_t>::max();
    r.game.step();
    r.button().onPress(); // never affordable
    EXPECT_EQ(r.row().dystrCount, 2000000000);
}

TEST(Dispensers, PressBuysFromMoneyEqualToThePriceButTurnsGreenOnlyTwoAbove) {
    struct Case {
        std::int64_t money;
        bool green, buys;
    };
    // Around the price of 1000: 999 is one short, 1000 and 1001 buy from a white button, and 1002
    // is the first amount that does both.
    const Case cases[] = {{999, false, false}, {1000, false, true}, {1001, false, true}, {1002, true, true}};
    for (const Case& c : cases) {
        // A fresh game for each case, so a purchase in one does not change the count, price or
        // money of the next.
        Row r;
        r.price().myMoney = c.money;
        r.game.step();
        EXPECT_EQ(r.tint(), c.green ? kGreen : kWhite) << c.money;
        r.button().onPress();
        EXPECT_EQ(r.row().dystrCount, c.buys ? 2 : 1) << c.money;
        EXPECT_EQ(r.price().myMoney, c.buys ? c.money - 1000 : c.money);
        // A refused press leaves the tint as it was; only a purchase shows the pressed colour
        // here.
        EXPECT_EQ(r.tint(), c.buys ? kPressed : (c.green ? kGreen : kWhite));
        EXPECT_EQ(r.buttonObject().get<AudioSource>()->oneShotCount(), c.buys ? 1u : 0u);
        r.game.step(); // the press's tint is drawn
        r.button().onRelease();
        // White in the 1002 case too, where the purchase has left only 2.
        EXPECT_EQ(r.tint(), kWhite);
    }
}

TEST(Dispensers, PurchaseDoublesThePriceAndPlacesTheNextDispenserBelow) {
    Row r;
    r.price().myMoney = 5000;
    r.game.step();
    r.button().onPress();
    r.game.step();
    ASSERT_EQ(r.placed().size(), 2u);
    EXPECT_FLOAT_EQ(r.placed()[1]->worldPosition().y, -2.4f);
    EXPECT_EQ(r.button().nextPrice, 2000);
    EXPECT_EQ(r.text("Price"), " 2000");
    EXPECT_EQ(r.text("Count"), "DISTRYBUTORS  2");
    EXPECT_EQ(r.price().myMoney, 4000);
}

TEST(Dispensers, PricesBeyondThirtyTwoBitsAreChargedWhole) {
    Row r(30);
    // 500 * 2^30 = 536870912000. The LL suffix matters, since the shift would overflow a 32-bit
    // int. The low 32 bits of this price are all zero, so a price cut to 32 bits would charge
    // nothing.
    const std::int64_t price = 500LL << 30;
    // The extra 7 must be left over after the purchase, which shows that the charge is exact to
    // the unit.
    r.price().myMoney = price + 7;
    r.game.step();
    EXPECT_EQ(r.text("Price"), " " + std::to_string(price));
    r.button().onPress();
    EXPECT_EQ(r.price().myMoney, 7);
    EXPECT_EQ(r.row().dystrCount, 31);
}

TEST(Dispensers, MissingRowBuysNothingAndMissingStationBuysForFree) {
    Row noRow;
    noRow.price().myMoney = 5000;
    noRow.game.scene().find("Dystrybutory")->setActive(false);
    noRow.game.step();
    noRow.button().onPress();
    // The button still takes the pressed tint without a row, although no money is taken and the
    // count label keeps its 1.
    EXPECT_EQ(noRow.tint(), kPressed);
    EXPECT_EQ(noRow.price().myMoney, 5000);
    EXPECT_EQ(noRow.text("Count"), "DISTRYBUTORS  1");

    Row noStation;
    noStation.price().myMoney = 5000;
    noStation.game.step();
    // Switched off after the step and right before the press, so the button has already run with a
    // station and loses it only for the purchase.
    noStation.game.scene().find("PriceUI")->setActive(false);
    noStation.button().onPress();
    EXPECT_EQ(noStation.row().dystrCount, 2);
    // The count went up, but the inactive station's money was not touched.
    EXPECT_EQ(noStation.game.scene().findPath("PriceUI")->get<priceUp>()->myMoney, 5000);
}

TEST(Dispensers, EveryDispenserShowsTheLookOfTheUpgradeLevel) {
    Row r(3);
    // The levels go down as well as up, so the look must follow the current level and not just the
    // highest one reached. Ending on 4 leaves d4 showing for the check below.
    for (int level : {3, 0, 4}) {
        r.price().myDistUp = level;
        r.game.step();
        for (GameObject* d : r.placed())
            EXPECT_EQ(d->child("Art")->get<SpriteRenderer>()->sprite, "d" + std::to_string(level));
    }
    r.price().myDistUp = 9; // no such look: the last one stays
    r.game.step();
    EXPECT_EQ(r.placed()[0]->child("Art")->get<SpriteRenderer>()->sprite, "d4");
    // The number still records level 9, although only looks 0 to 4 exist and the sprite did not
    // change.
    EXPECT_EQ(r.placed()[0]->child("Art")->get<upDistributor>()->m_SpriteNumber, 9);
}
