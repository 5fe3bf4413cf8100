// The station state: load from the store, the price board, the bonus sums,
// taps on the station screen and the rewarded-video grant.
#include "game/station/priceUp.h"
#include "game/navigation/swipTouch.h"
#include "support/TestGame.h"

#include <limits>
#include <string>

using namespace roadside;

namespace {

// The price board, two overlay templates, and optionally a camera with the
// screen controller.
std::string boardScene(bool camera, const std::string& priceFields = "") {
    std::string s = R"({"objects":[)";
    // The camera object ends in a comma because PriceUI always follows it in the list.
    if (camera) s += R"({"name":"Main Camera","components":[{"type":"swipTouch","pulpitEkran":3}]},)";
    // The extra fields land inside the priceUp component, right after its last field, so the
    // caller's text must begin with a comma, as in ,"priceNext":3. The position given here is the
    // one where the grant test expects its overlay.
    s += R"({"name":"PriceUI","position":[0,3.8,0],"components":[{"type":"TextLabel"},
            {"type":"Animator","enabled":false},
            {"type":"priceUp","animator":"PriceUI#Animator","bonusExpTemplate":"CanvasBonusExp",
             "bonusMoneyTemplate":"CanvasBonusMoney")" +
         priceFields + R"(}]}],
        "templates":{"CanvasBonusExp":{},"CanvasBonusMoney":{}}})";
    return s;
}

// A loaded price board that has already run one step, so a test starts from a station whose sums
// and label are up to date. Without a camera, taps count as on the station screen.
struct Board {
    test::TestGame game;
    explicit Board(bool camera = false, const std::string& fields = "") {
        game.load(boardScene(camera, fields));
        game.step();
    }
    priceUp& price() { return *game.scene().find("PriceUI")->get<priceUp>(); }
    TextLabel& label() { return *game.scene().find("PriceUI")->get<TextLabel>(); }
    // Press and release run in a frame of their own, so a test can look at the board between the
    // two.
    void press() {
        game.engine.input().queueDown({10, 10});
        game.step();
    }
    void release() {
        game.engine.input().queueUp({10, 10});
        game.step();
    }
    void tap() {
        press();
        release();
    }
    // The bare name is enough: a tap counts double while an object called this is in the scene. It
    // has no components, so nothing ends the bonus during a test.
    void addExpOverlay() { game.scene().create("CanvasBonusExp(Clone)"); }
};

} // namespace

TEST(PriceUp, FreshStoreStartsAtOnePointZeroZeroWithNothingOwned) {
    Board b;
    EXPECT_EQ(b.label().text, " 1.00");
    EXPECT_EQ(b.price().priceGas, 1);
    EXPECT_EQ(b.price().priceGasCent, 0);
    EXPECT_EQ(b.price().myMoney, 0);
    EXPECT_EQ(b.price().myStationUp, 1);
    EXPECT_EQ(b.price().my_ClickBonus + b.price().my_CarBonus + b.price().my_SpeedBonus, 0);
}

// Money is stored as text because it outgrows a 32-bit integer: 5000000000 is above 2147483647. No
// step runs after the load, so the load alone must fill the fields and the label.
TEST(PriceUp, LoadsEveryFieldFromItsKeyAndMoneyAsText) {
    test::TestGame g;
    g.store.setInt("totalPrice", 12);
    g.store.setInt("totalPriceCent", 5);
    g.store.setString("myMoneyString", "5000000000");
    g.store.setInt("myStationUp", 4);
    g.store.setInt("beer", 2);
    g.store.setInt("myBeerUp", 7);
    g.store.setInt("totalMoneyK", 33);
    g.load(boardScene(false));
    auto& p = *g.scene().find("PriceUI")->get<priceUp>();
    EXPECT_EQ(p.myMoney, 5000000000LL);
    EXPECT_EQ(p.myStationUp, 4);
    EXPECT_EQ(p.myBeer, 2);
    EXPECT_EQ(p.myBeerUp, 7);
    EXPECT_EQ(p.totalMoneyK, 33);
    EXPECT_EQ(g.scene().find("PriceUI")->get<TextLabel>()->text, " 12.05");
}

// A bad text counts as zero as a whole: "12abc" does not give 12, and the 20-digit number, too big
// for 64 bits, is not cut to the limit. The garage value shows that the failure does not stop the
// other keys from loading.
TEST(PriceUp, MoneyTextThatDoesNotParseLoadsAsZeroAndTheRestStillLoads) {
    for (const char* text : {"12abc", "", "1e9", " 5", "99999999999999999999"}) {
        test::TestGame g;
        g.store.setString("myMoneyString", text);
        g.store.setInt("garage", 1);
        g.load(boardScene(false));
        auto& p = *g.scene().find("PriceUI")->get<priceUp>();
        EXPECT_EQ(p.myMoney, 0) << text;
        EXPECT_EQ(p.myGarage, 1) << text;
    }
}

// The space in front belongs to the text. 7 and 9 give " 7.09", while 10 cents already fill both
// places.
TEST(PriceUp, PriceTextPadsCentsBelowTen) {
    struct Case {
        int whole, cents;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, " 1.00"}, {7, 9, " 7.09"}, {7, 10, " 7.10"}, {12, 5, " 12.05"}, {12, 50, " 12.50"}};
    for (const Case& c : cases)
        EXPECT_EQ(priceUp::priceText(c.whole, c.cents), c.text);
}

using Set = std::vector<std::pair<std::int32_t priceUp::*, std::int32_t>>;

// Each upgrade counter is halved on its own, rounding down, before it is added. Two counters at 1
// therefore give 0 and not 1. In the third case 2 + 1 + 1 levels and 5/2 + 3/2 upgrades make 4 + 2
// + 1 = 7; in the car case 2 + 10/2 + 5/2 makes 9.
TEST(PriceUp, BonusSumsAddLevelsWholeAndHalveEachUpgradeCounter) {
    struct Case {
        Set set;
        int click, car, speed;
    };
    const Case cases[] = {
        {{{&priceUp::myGarageUp, 1}, {&priceUp::myGarageGoldUp, 1}}, 0, 0, 0},
        {{{&priceUp::myGarageUp, 2}, {&priceUp::myGarageGoldUp, 2}}, 2, 0, 0},
        {{{&priceUp::myGarage, 2},
          {&priceUp::myToilet, 1},
          {&priceUp::myFries, 1},
          {&priceUp::myToiletUp, 5},
          {&priceUp::myFriesGoldUp, 3}},
         7,
         0,
         0},
        {{{&priceUp::myMyjnia, 2}, {&priceUp::myBeerUp, 10}, {&priceUp::myRestaurantGoldUp, 5}}, 0, 9, 0},
        {{{&priceUp::myTurbo, 1},
          {&priceUp::myGrocery, 2},
          {&priceUp::myHotDogUp, 4},
          {&priceUp::myTurboGoldUp, 1}},
         0,
         0,
         5},
        // A damaged store cannot overflow a sum: it stops at the 32-bit limit.
        {{{&priceUp::myTurbo, std::numeric_limits<std::int32_t>::max()}, {&priceUp::myGrocery, 5}},
         0,
         0,
         std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        // A new board for each case, because fields set by one case would otherwise count in the
        // next.
        Board b;
        for (auto [field, value] : c.set)
            b.price().*field = value;
        b.game.step();
        EXPECT_EQ(b.price().my_ClickBonus, c.click);
        EXPECT_EQ(b.price().my_CarBonus, c.car);
        EXPECT_EQ(b.price().my_SpeedBonus, c.speed);
    }
}

// A tap is worth 1 cent plus the tap bonus, and an exp overlay doubles that whole sum, the base
// cent included: with bonus 4 it is (4 + 1) * 2 = 10.
TEST(PriceUp, TapAddsTheGainInCentsAndCarriesOnceAtOneHundred) {
    struct Case {
        Set set;
        bool expOverlay;
        int cents;
        int expectWhole, expectCents;
    };
    // Three businesses at level 2 give 6, and six counters at 5 give 2 each, 12 in all. The bonus
    // is 18, so a doubled tap gains (18 + 1) * 2 = 38 cents.
    const Set allTap = {
        {&priceUp::myGarage, 2},       {&priceUp::myToilet, 2},       {&priceUp::myFries, 2},
        {&priceUp::myGarageUp, 5},     {&priceUp::myGarageGoldUp, 5}, {&priceUp::myToiletUp, 5},
        {&priceUp::myToiletGoldUp, 5}, {&priceUp::myFriesUp, 5},      {&priceUp::myFriesGoldUp, 5}};
    // In the last case 99 + 38 = 137 cents leave 37 after one carry, and the whole part goes from
    // 1 to 1 + 3 = 4.
    const Case cases[] = {
        {{}, false, 0, 1, 1},
        {{}, false, 99, 4, 0},
        {{}, true, 0, 1, 2},                                                  // bonus 0, doubled
        {{{&priceUp::myGarage, 2}, {&priceUp::myToilet, 2}}, true, 0, 1, 10}, // bonus 4, doubled
        {allTap, true, 99, 4, 37},                                            // gain 38; priceNext is 3 here
    };
    for (const Case& c : cases) {
        // With priceNext at 3 a carry adds 3 to the whole part, which tells it apart from a fixed
        // step of 1.
        Board b(false, R"(,"priceNext":3)");
        if (c.expOverlay) b.addExpOverlay();
        for (auto [field, value] : c.set)
            b.price().*field = value;
        b.price().priceGasCent = c.cents;
        b.game.step(); // bonus sums
        b.tap();
        EXPECT_EQ(b.price().priceGas, c.expectWhole) << c.cents;
        EXPECT_EQ(b.price().priceGasCent, c.expectCents);
    }
}

// The price changes on the press, not on the release: 99 full taps bring 1.00 to 1.99 and the next
// press alone shows 2.00. The press sets the font size to 1.05 and the release puts it back to 1.
TEST(PriceUp, HundredthTapFromOneShowsTwoAndTheLabelPulsesWithPressAndRelease) {
    Board b;
    for (int i = 0; i < 99; ++i)
        b.tap();
    EXPECT_EQ(b.label().text, " 1.99");
    b.press();
    EXPECT_EQ(b.label().text, " 2.00");
    EXPECT_FLOAT_EQ(b.label().fontSize, 1.05f);
    EXPECT_TRUE(b.price().animator->enabled);
    b.release();
    EXPECT_FLOAT_EQ(b.label().fontSize, 1.0f);
    // Press and release in one frame: both act, the size ends at 1.
    b.game.engine.input().queueDown({1, 1});
    // Both events wait in the queue for the same frame, and the press must be handled before the
    // release or the label would stay enlarged.
    b.game.engine.input().queueUp({1, 1});
    b.game.step();
    EXPECT_EQ(b.label().text, " 2.01");
    EXPECT_FLOAT_EQ(b.label().fontSize, 1.0f);
}

// Screen 3 is the station screen, so the loop tries the others. The size is set to 1.05 by hand
// because the ignored press does not enlarge the label, and the reset on release would otherwise
// not show.
TEST(PriceUp, PressOffTheStationScreenChangesNothingButItsReleaseStillResetsTheSize) {
    for (int screen : {1, 2, 4, 5}) {
        Board b(true);
        b.game.scene().find("Main Camera")->get<swipTouch>()->pulpitEkran = screen;
        b.label().fontSize = 1.05f;
        b.press();
        EXPECT_EQ(b.price().m_pulpitEkran, screen);
        EXPECT_EQ(b.label().text, " 1.00") << screen;
        EXPECT_FLOAT_EQ(b.label().fontSize, 1.05f);
        EXPECT_FALSE(b.price().animator->enabled);
        b.release();
        EXPECT_FLOAT_EQ(b.label().fontSize, 1.0f);
    }
}

TEST(PriceUp, WithoutMainCameraTheLastScreenIndexHolds) {
    Board b(true);
    b.game.scene().destroy(*b.game.scene().find("Main Camera"));
    // Lets the board run a frame without the camera before the test sets the screen index by hand.
    b.game.step();
    // With the camera gone nothing overwrites this value, so the tap that follows is judged by
    // screen 5 and ignored.
    b.price().m_pulpitEkran = 5; // as last read from the camera
    b.tap();
    EXPECT_EQ(b.price().m_pulpitEkran, 5);
    EXPECT_EQ(b.price().priceGasCent, 0);

    Board fresh; // no camera at all: taps count as on the station screen
    fresh.tap();
    EXPECT_EQ(fresh.price().priceGasCent, 1);
}

// The first tap carries from the maximum minus 1 to the maximum. The second carry has no room
// left: the whole part stays where it is and the cents still go back to 0.
TEST(PriceUp, PriceAtTheIntegerLimitStopsThereInsteadOfWrapping) {
    Board b;
    b.price().priceGas = std::numeric_limits<std::int32_t>::max() - 1;
    b.price().priceGasCent = 99;
    b.tap();
    b.price().priceGasCent = 99;
    b.tap();
    EXPECT_EQ(b.price().priceGas, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(b.price().priceGasCent, 0);
}

TEST(PriceUp, GrantSpawnsOneOverlayAtTheBoardOrIsLostWhileOneRuns) {
    Board b;
    // The flag is a request that the next step uses up. It is cleared whether or not an overlay
    // comes of it.
    b.price().adRewardedTest = true;
    b.game.step();
    EXPECT_FALSE(b.price().adRewardedTest);
    GameObject* exp = b.game.scene().find("CanvasBonusExp(Clone)");
    GameObject* money = b.game.scene().find("CanvasBonusMoney(Clone)");
    // This one is an assertion that ends the test, since the position check below follows one of
    // the two pointers and needs it not to be null.
    ASSERT_NE((exp != nullptr) + (money != nullptr), 0);
    EXPECT_EQ((exp != nullptr) + (money != nullptr), 1);
    EXPECT_EQ((exp ? exp : money)->worldPosition(), (Vec3{0, 3.8f, 0}));

    // Two more grants while it runs are both dropped.
    for (int i = 0; i < 2; ++i) {
        // The request is dropped and not kept for later: the flag goes back to false while the
        // overlay count stays at one.
        b.price().adRewardedTest = true;
        b.game.step();
        EXPECT_FALSE(b.price().adRewardedTest);
    }
    EXPECT_EQ(b.game.scene().findAll("CanvasBonusExp(Clone)").size() +
                  b.game.scene().findAll("CanvasBonusMoney(Clone)").size(),
              1u);
}

TEST(PriceUp, GrantsPickBothOverlaysOverManyDraws) {
    Board b;
    int exp = 0, money = 0;
    for (int i = 0; i < 40; ++i) {
        b.price().adRewardedTest = true;
        b.game.step();
        // Both names begin with the 11 letters of CanvasBonus, so the character at index 11 is E
        // for one and M for the other.
        for (const char* name : {"CanvasBonusExp(Clone)", "CanvasBonusMoney(Clone)"})
            if (GameObject* o = b.game.scene().find(name)) {
                (name[11] == 'E' ? exp : money)++;
                // The overlay has to be gone before the next round, or the next grant would be
                // lost and the total would fall short of 40. The step after the loop gives the
                // board a frame without it.
                b.game.scene().destroy(*o);
            }
        b.game.step();
    }
    EXPECT_EQ(exp + money, 40);
    // An even split would be 20 and 20, so asking for more than 5 of each leaves wide room for
    // chance.
    EXPECT_GT(exp, 5);
    EXPECT_GT(money, 5);
}
