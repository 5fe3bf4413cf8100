// The status labels and the lifetime-earnings carry.
#include "game/economy/moneyUp.h"
#include "game/economy/statTotalMoney.h"
#include "game/station/priceUp.h"
#include "support/TestGame.h"

#include <limits>
#include <string>

using namespace roadside;

namespace {

// Each name is used three ways: as the object's name, as the type of its component and as the name
// that text() looks up.
const char* kLabels[] = {"moneyUp",        "statTotalMoney", "statsTotalCars", "statsLevel",
                         "clickBonusText", "carBonusText",   "speedBonusText"};

// Builds one scene as JSON: PriceUI with the station, then an object for each label with a
// TextLabel and the component that writes to it. The text stays open until load() gets the closing
// "]}", so objects can be added in the loop.
struct Labels {
    test::TestGame game;
    Labels() {
        std::string s = R"({"objects":[{"name":"PriceUI","components":[{"type":"priceUp"}]})";
        for (const char* l : kLabels)
            s += std::string(R"(,{"name":")") + l +
                 R"(","components":[{"type":"TextLabel","text":"start"},{"type":")" + l + R"("}]})";
        game.load(s + "]}");
        game.step();
    }
    // find() must still see PriceUI, so call this before the object is made inactive; the last
    // test reads it through findPath() afterwards.
    priceUp& price() { return *game.scene().find("PriceUI")->get<priceUp>(); }
    std::string text(const char* label) { return game.scene().find(label)->get<TextLabel>()->text; }
};

} // namespace

TEST(StatusLabels, MoneyShowsUnitsBelowAThousandThenOneDecimalOfKMB) {
    struct Case {
        std::int64_t money;
        const char* text;
    };
    // The unit is chosen before rounding, so 999999 gives "1000.0k" and not "1.0m". Only amounts
    // below 1000, negative ones included, have the leading space. In the last row floats are 1024
    // apart, so 9223372036.85 becomes 9223371776.
    const Case cases[] = {
        {0, " 0"},
        {-5, " -5"},
        {999, " 999"},
        {1000, "1.0k"},
        {1234, "1.2k"},
        {1250, "1.3k"}, // a tie rounds away from zero
        {15000, "15.0k"},
        {999999, "1000.0k"},
        {1000000, "1.0m"},
        {2500000, "2.5m"},
        {999999999, "1000.0m"},
        {1000000000, "1.0b"},
        {5000000000LL, "5.0b"},
        {std::numeric_limits<std::int64_t>::max(), "9223371776.0b"}, // single precision,
    };
    for (const Case& c : cases)
        EXPECT_EQ(moneyUp::moneyText(c.money), c.text) << c.money;
}

TEST(StatusLabels, CarryMovesEarningsUpOneStepAFrameAndKeepsTheSum) {
    struct Case {
        std::int32_t t, k, m;
        int frames;
        std::int32_t expectT, expectK, expectM, expectB;
        const char* text;
    };
    // A carry can run through several groups in one frame: 1000 with 999k and 999m ends as 1b. One
    // carry takes 111000 at most from a huge total, as the damaged-groups test shows, so 250000
    // needs several frames. The part after the comma is not padded: 7k and 5 read "7,5k".
    const Case cases[] = {
        {999, 0, 0, 1, 999, 0, 0, 0, "TOTAL MONEY  999"},
        {1000, 0, 0, 1, 0, 1, 0, 0, "TOTAL MONEY  1,0k"},
        {11000, 0, 0, 1, 0, 11, 0, 0, "TOTAL MONEY  11,0k"},
        {110999, 0, 0, 10, 999, 110, 0, 0, "TOTAL MONEY  110,999k"},
        {250000, 0, 0, 10, 0, 250, 0, 0, "TOTAL MONEY  250,0k"},
        {1000, 999, 0, 1, 0, 0, 1, 0, "TOTAL MONEY  1,0m"},
        {1000, 999, 999, 1, 0, 0, 0, 1, "TOTAL MONEY  1,0b"},
        {5, 7, 0, 1, 5, 7, 0, 0, "TOTAL MONEY  7,5k"},
    };
    for (const Case& c : cases) {
        // A new scene for each row, so no group keeps earnings from the row before.
        Labels l;
        auto& p = l.price();
        p.totalMoney = c.t;
        p.totalMoneyK = c.k;
        p.totalMoneyM = c.m;
        l.game.frames(c.frames);
        EXPECT_EQ(p.totalMoney, c.expectT) << c.t;
        EXPECT_EQ(p.totalMoneyK, c.expectK) << c.t;
        EXPECT_EQ(p.totalMoneyM, c.expectM) << c.t;
        EXPECT_EQ(p.totalMoneyB, c.expectB) << c.t;
        EXPECT_EQ(l.text("statTotalMoney"), c.text);
    }
}

TEST(StatusLabels, EarningsTextShowsTheTwoHighestGroupsUnpadded) {
    // No scene is needed, as the text depends on the station's fields alone. With billions present
    // the 999 thousands are left out, and 45 millions follow the comma as they are.
    priceUp p;
    p.totalMoneyB = 2;
    p.totalMoneyM = 45;
    p.totalMoneyK = 999;
    EXPECT_EQ(statTotalMoney::earningsText(p), "TOTAL MONEY  2,45b");
}

TEST(StatusLabels, CarryOfDamagedGroupsStopsAtTheIntegerLimit) {
    priceUp p;
    p.totalMoney = std::numeric_limits<std::int32_t>::max();
    // Adding the 111 thousands carried here to a group only 5 below the limit would overflow a
    // signed integer, which is undefined behaviour in C++. The top group has nowhere to carry to
    // and must keep its value.
    p.totalMoneyK = std::numeric_limits<std::int32_t>::max() - 5;
    p.totalMoneyM = std::numeric_limits<std::int32_t>::max();
    p.totalMoneyB = std::numeric_limits<std::int32_t>::max();
    statTotalMoney::carry(p);
    EXPECT_EQ(p.totalMoney, std::numeric_limits<std::int32_t>::max() - 111000);
    EXPECT_EQ(p.totalMoneyB, std::numeric_limits<std::int32_t>::max());
}

TEST(StatusLabels, CarsLevelAndBonusTextsFollowTheStation) {
    Labels l;
    auto& p = l.price();
    p.totalCars = 12;
    p.myStationUp = 6;
    // The bonus fields of the station are not set here, so the +2, +1 and +2 below have to come
    // from these levels.
    p.myGarage = 2;
    p.myMyjnia = 1;
    p.myTurboUp = 4;
    l.game.step();
    EXPECT_EQ(l.text("statsTotalCars"), "TOTAL CARS  12");
    EXPECT_EQ(l.text("statsLevel"), "LEVEL  6");
    EXPECT_EQ(l.text("clickBonusText"), "click bonus +2 point");
    EXPECT_EQ(l.text("carBonusText"), "car bonus +1 point");
    EXPECT_EQ(l.text("speedBonusText"), "speed bonus +2 point");
    EXPECT_EQ(l.text("moneyUp"), " 0");

    // The order matters: 3 comes last, and the next loop expects "LEVEL  3" to be still there.
    for (int level : {0, 3}) {
        p.myStationUp = level;
        l.game.step();
        EXPECT_EQ(l.text("statsLevel"), "LEVEL  " + std::to_string(level));
    }
    // Levels the shop cannot reach leave the label as it was.
    for (int level : {7, -1}) {
        p.myStationUp = level;
        l.game.step();
        EXPECT_EQ(l.text("statsLevel"), "LEVEL  3");
    }
}

TEST(StatusLabels, WithoutPriceUINoLabelChangesAndNothingIsCarried) {
    Labels l;
    // 5000 is enough to be carried into thousands, so the check at the end would notice a carry.
    // It is set before PriceUI goes inactive, while price() can still find it.
    l.price().totalMoney = 5000;
    l.game.scene().find("PriceUI")->setActive(false);
    for (const char* label : kLabels)
        l.game.scene().find(label)->get<TextLabel>()->text = "kept";
    l.game.frames(3);
    for (const char* label : kLabels)
        EXPECT_EQ(l.text(label), "kept") << label;
    EXPECT_EQ(l.game.scene().findPath("PriceUI")->get<priceUp>()->totalMoney, 5000);
}
