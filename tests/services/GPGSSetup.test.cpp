// Achievements at their thresholds, the start sequence, the status line and
// the leaderboard score, against a recording game-services client.
#include "game/services/GPGSSetup.h"
#include "game/services/AchievementTable.h"
#include "game/services/Varnholt.h"
#include "game/station/priceUp.h"
#include "game/traffic/dystrybutors.h"
#include "platform/Registry.h"
#include "platform/games/GameServicesClient.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "support/TestGame.h"

#include <functional>
#include <string>
#include <vector>

using namespace roadside;

namespace {

// Records every call; answers only when the test says so.
struct RecordingClient final : GameServicesClient {
    std::vector<std::string> calls;
    std::vector<int> reported; // achievement indexes, in report order
    std::vector<std::int64_t> posted;
    // Kept so that a test can answer the sign-in later, or after the scene is gone.
    std::function<void(SignInStatus)> signIn;
    // One entry for each posted score, in order, so that a test can answer them one by one and
    // with either result.
    std::vector<std::function<void(bool)>> scoreDone;

    void authenticate(std::function<void(SignInStatus)> onResult) override {
        calls.push_back("authenticate");
        signIn = std::move(onResult);
    }
    void activate() override { calls.push_back("activate"); }
    // Turns the identifier back into its index in kAchievements. An identifier not in the table
    // adds to calls but not to reported, and the callback is dropped, so a report never gets an
    // answer.
    void reportProgress(const std::string& id, double percent, std::function<void(bool)>) override {
        for (int i = 0; i < kAchievementCount; ++i)
            if (id == kAchievements[static_cast<std::size_t>(i)].id) reported.push_back(i);
        calls.push_back("progress " + std::to_string(percent));
    }
    void reportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) override {
        calls.push_back(std::string("score ") + (board == Varnholt::leaderboard_highest_price ? "ok" : "?"));
        posted.push_back(score);
        scoreDone.push_back(std::move(done));
    }
    void showAchievements() override { calls.push_back("showAchievements"); }
    void showLeaderboard(const std::string& board) override {
        calls.push_back(std::string("showLeaderboard ") +
                        (board == Varnholt::leaderboard_highest_price ? "ok" : "?"));
    }
};

// Builds a scene with grey images A0 to A26, a status line and a GPGSSetup that refers to them by
// name. Without the board there is no PriceUI object, so nothing in the scene counts cars or
// money.
std::string sceneText(bool withBoard = true) {
    std::string images, objects;
    for (int i = 0; i < 27; ++i) {
        // The trailing comma is valid JSON here because the Status object follows the last image.
        objects += R"({"name": "A)" + std::to_string(i) +
                   R"(", "components": [{"type": "Image", "color": [0.2, 0.2, 0.2, 1]}]},)";
        images += std::string(i ? "," : "") + "\"A" + std::to_string(i) + "\"";
    }
    std::string board =
        withBoard ? R"({"name": "PriceUI", "components": [{"type": "TextLabel"}, {"type": "priceUp"}]},)"
                  : "";
    return R"({"objects": [)" + board + objects + R"(
        {"name": "Status", "components": [{"type": "TextLabel", "text": "-"}]},
        {"name": "Services", "components": [{"type": "GPGSSetup", "statusTxt": "Status",
            "achivmentImage": [)" +
           images + R"(]}]}]})";
}

// The recording client is plugged into the engine before any scene is loaded, so the component
// finds it from its first frame.
struct ServicesGame : test::TestGame {
    RecordingClient client;
    ServicesGame() {
        engine.services().games = &client;
        engine.log().setEcho(false);
    }
    // Runs one frame after loading, so the sign-in request and the repeated reports are already
    // recorded when this returns.
    void start(bool withBoard = true) {
        load(sceneText(withBoard));
        step();
    }
    GPGSSetup& gpgs() { return *scene().find("Services")->get<GPGSSetup>(); }
    // Looks the object up by name on each call and dereferences the result, so it needs a scene
    // started with the board.
    priceUp& station() { return *scene().find("PriceUI")->get<priceUp>(); }
    std::string status() { return scene().find("Status")->get<TextLabel>()->text; }
};

// Serves one car in its first frame, after every component created before it.
class LateCar final : public Component {
  public:
    void update() override {
        // Without this guard the count would go on rising with each frame, and the expected total
        // of 10 would not hold.
        if (done) return;
        done = true;
        findObject("PriceUI")->get<priceUp>()->totalCars += 1;
    }
    bool done = false;
};

} // namespace

ROADSIDE_COMPONENT(LateCar, c) {}

// The count goes from 9 to 10 after GPGSSetup's own update has run. A check made in that update
// would still see 9 and report a frame late, so the test holds the check to a point after the
// components' updates.
TEST(GPGSSetup, TheTenthCarEarnsInTheFrameItPays) {
    ServicesGame g;
    g.start();
    g.station().totalCars = 9;
    g.step();
    ASSERT_TRUE(g.client.reported.empty());
    g.scene().create("Car").add<LateCar>(); // created last: its step runs after GPGSSetup's
    g.step();
    EXPECT_EQ(g.station().totalCars, 10);
    EXPECT_EQ(g.client.reported, std::vector<int>{0});
    EXPECT_EQ(g.store.getInt("Achivment0", 0), 1);
    // The threshold still holds in this frame, but the flag is set, so nothing is reported again.
    g.step();
    EXPECT_EQ(g.client.reported, std::vector<int>{0});
}

// The expected numbers are indexes into the achievement table. A jump past several thresholds
// earns each tier on the way: 10000 cars give 0 to 5 in one frame. The money units are tested
// separately, so one million with no thousands earns 19 but none of 15 to 18. The last case sets
// the station first, yet its 24 comes last: the order follows the ladders, not the assignments.
TEST(GPGSSetup, EachLadderEarnsItsTiersInOrderOnceTheirThresholdsHold) {
    struct Case {
        const char* what;
        std::function<void(priceUp&)> set;
        std::vector<int> earned;
    };
    const std::vector<Case> cases = {
        {"new game", [](priceUp&) {}, {}},
        {"9 cars", [](priceUp& p) { p.totalCars = 9; }, {}},
        {"10 cars", [](priceUp& p) { p.totalCars = 10; }, {0}},
        {"10000 cars at once", [](priceUp& p) { p.totalCars = 10000; }, {0, 1, 2, 3, 4, 5}},
        {"price 1", [](priceUp& p) { p.priceGas = 1; }, {}},
        {"price 2", [](priceUp& p) { p.priceGas = 2; }, {6}},
        {"price 101", [](priceUp& p) { p.priceGas = 101; }, {6, 7, 8, 9}},
        {"999 earned", [](priceUp& p) { p.totalMoney = 999; }, {}},
        {"thousands 50", [](priceUp& p) { p.totalMoneyK = 50; }, {15, 16, 17}},
        {"a million, no thousands", [](priceUp& p) { p.totalMoneyM = 1; }, {19}},
        {"a billion", [](priceUp& p) { p.totalMoneyB = 1; }, {20}},
        {"beer 10", [](priceUp& p) { p.myBeerUp = 10; }, {21, 22, 23}},
        {"station 4", [](priceUp& p) { p.myStationUp = 4; }, {24, 25}},
        {"in one frame, in step order",
         [](priceUp& p) { p.myStationUp = 2, p.totalCars = 50, p.priceGas = 6; },
         {0, 1, 6, 7, 24}},
    };
    for (const Case& c : cases) {
        ServicesGame g;
        g.start();
        // A quiet frame before the change shows that a new game earns nothing by itself.
        g.step();
        ASSERT_TRUE(g.client.reported.empty()) << c.what;
        c.set(g.station());
        g.step();
        EXPECT_EQ(g.client.reported, c.earned) << c.what;
        for (int i : c.earned)
            EXPECT_EQ(g.store.getInt("Achivment" + std::to_string(i), 0), 1) << c.what;
        // Values stay as they were, so a second report here would mean the flag was not consulted.
        g.step();
        EXPECT_EQ(g.client.reported, c.earned) << c.what << ": earned once";
    }
}

TEST(GPGSSetup, AHigherTierIsTestedOnlyWhileTheLowerThresholdHolds) {
    ServicesGame g;
    g.store.setInt("Achivment0", 1); // earned before, threshold no longer met
    g.start();
    // The start reported achievement 0 again because its flag was stored; that entry is dropped so
    // that only new reports count.
    g.client.reported.clear();
    g.station().totalCars = 5;
    g.step();
    EXPECT_TRUE(g.client.reported.empty());
    g.station().totalCars = 60; // tier 0 already earned is passed over
    g.step();
    EXPECT_EQ(g.client.reported, std::vector<int>{1});
}

// The counters do not move in the second half of each case. A check that ran only when a counter
// changed would miss the last three: a cleared flag, a new dispenser row and a replaced station.
TEST(GPGSSetup, TheLaddersLookAgainWhenAFlagTheRowOrTheStationChangesWithTheCountersStill) {
    struct Case {
        const char* what;
        std::function<void(ServicesGame&)> change;
        std::vector<int> earned;
    };
    const std::vector<Case> cases = {
        {"nothing", [](ServicesGame&) {}, {}},
        {"a flag set back to 0 while its threshold holds",
         [](ServicesGame& g) { g.gpgs().arcivmentSuccess[0] = 0; },
         {0}},
        {"a dispenser row with 10 dispensers appears",
         [](ServicesGame& g) {
             // Stored before the row is created, so the new component can load the 10 that earns
             // both 10 and 11.
             g.store.setInt("totalDistributors", 10);
             g.scene().create("Dystrybutory").add<dystrybutors>();
         },
         {10, 11}},
        {"a new station with 50 cars takes the old one's place",
         [](ServicesGame& g) {
             // The old station gives up its name so that a lookup of PriceUI reaches the new one.
             // Its 50 cars earn only tier 1, since tier 0 was earned with the first 10 cars.
             g.scene().find("PriceUI")->setName("OldPriceUI");
             g.store.setInt("totalCars", 50); // what the new station loads
             g.scene().create("PriceUI").add<priceUp>();
         },
         {1}},
    };
    for (const Case& c : cases) {
        ServicesGame g;
        g.start();
        g.station().totalCars = 10;
        g.step();
        ASSERT_EQ(g.client.reported, std::vector<int>{0}) << c.what;
        g.client.reported.clear();
        // An idle frame lets the last count settle, which leaves the case's change as the only
        // difference.
        g.step();
        c.change(g);
        g.step();
        EXPECT_EQ(g.client.reported, c.earned) << c.what;
    }
}

// Flags 3 and 20 hold 1 and are reported at the start, right after the authenticate and activate
// calls and without waiting for the answer, which this test never gives. Flag 7 holds 2, which is
// loaded as it is but does not count as earned.
TEST(GPGSSetup, StartLoadsFlagsSignsInActivatesAndReportsEarnedOnesAgain) {
    ServicesGame g;
    g.store.setInt("Achivment3", 1);
    g.store.setInt("Achivment20", 1);
    g.store.setInt("Achivment7", 2); // not a 1: not earned
    g.start();
    ASSERT_GE(g.client.calls.size(), 4u);
    EXPECT_EQ(g.client.calls[0], "authenticate");
    EXPECT_EQ(g.client.calls[1], "activate");
    EXPECT_EQ(g.client.calls[2], "progress 100.000000");
    EXPECT_EQ(g.client.reported, (std::vector<int>{3, 20})) << "before any sign-in answer";
    EXPECT_EQ(g.gpgs().arcivmentSuccess[7], 2);

    // Earned images are white every frame; the others keep the scene's look.
    const Color grey{0.2f, 0.2f, 0.2f, 1};
    EXPECT_EQ(g.scene().find("A3")->get<Image>()->color, kWhite);
    EXPECT_EQ(g.scene().find("A7")->get<Image>()->color, grey);
    // Greyed by hand to prove that the white is applied again in the next frame and not just once
    // at the start.
    g.scene().find("A20")->get<Image>()->color = grey;
    g.step();
    EXPECT_EQ(g.scene().find("A20")->get<Image>()->color, kWhite);

    // A price of 6 reaches two tiers. Number 7 is earned as if new, and its stored 2 becomes 1.
    g.station().priceGas = 6; // earns 6, and 7 again
    g.step();
    EXPECT_EQ(g.client.reported, (std::vector<int>{3, 20, 6, 7}));
    EXPECT_EQ(g.store.getInt("Achivment7", 0), 1);
}

TEST(GPGSSetup, StatusLineShowsSignInResultAchievementsRequestAndStoredScore) {
    const std::pair<SignInStatus, const char*> results[] = {
        {SignInStatus::Success, "Successfully Authenticated"},
        {SignInStatus::Failed, "Failed to Authenticate"},
        {SignInStatus::Canceled, "Failed to Authenticate"}};
    for (auto [result, text] : results) {
        ServicesGame g;
        g.start();
        // The client never answers by itself, so the status changes only when the test calls the
        // stored callback.
        g.client.signIn(result);
        EXPECT_EQ(g.status(), text);
    }
    ServicesGame g;
    g.start();
    g.gpgs().ShowAchievements();
    EXPECT_EQ(g.status(), "Achievements Loading");
    EXPECT_EQ(g.client.calls.back(), "showAchievements");
    g.gpgs().SaveResult();
    // The same post is answered twice, first as refused and then as stored, and only the second
    // answer changes the line.
    g.client.scoreDone.back()(false);
    EXPECT_EQ(g.status(), "Achievements Loading") << "an unstored score leaves the line";
    g.client.scoreDone.back()(true);
    EXPECT_EQ(g.status(), "Successfully Save");
    // Both answers log the score, even the refused one. It is 1 because the store holds no price.
    EXPECT_EQ(g.engine.log().drain(), (std::vector<std::string>{"1", "1"}));
}

// The score is whole plus cents / 100, cut down to an integer: 12 and 99 give 12.99, so 12, while
// 12 and 150 give 13.5, so 13. A float has 24 bits of precision, so 16777217 becomes 16777216. In
// the last row, 2147483649.5 rounds to 2147483648, which no longer fits in 32 bits.
TEST(GPGSSetup, ScoreIsTheStoredWholePriceThroughAFloat) {
    struct Case {
        bool stored;
        std::int32_t whole, cents;
        std::int64_t score;
    };
    const Case cases[] = {
        {false, 0, 0, 1},
        {true, 12, 99, 12},
        {true, 12, 150, 13},
        {true, (1 << 24) + 1, 0, 1 << 24},
        {true, 2147483647, 250, 2147483648LL}, // no 32-bit overflow on the way
    };
    for (const Case& c : cases) {
        ServicesGame g;
        g.start(false);
        if (c.stored) {
            g.store.setInt("totalPrice", c.whole);
            g.store.setInt("totalPriceCent", c.cents);
        }
        // The store changed after the start, so a frame has to pass before m_wynik shows the new
        // price.
        g.step();
        EXPECT_EQ(g.gpgs().m_wynik, c.score) << c.whole << "." << c.cents;
    }
}

// Each press posts before it opens the board, and a second press is not merged with the first even
// though no answer has come yet.
TEST(GPGSSetup, LeaderboardButtonPostsEveryPressThenShowsTheBoard) {
    ServicesGame g;
    g.start();
    g.store.setInt("totalPrice", 12);
    g.step();
    g.client.calls.clear();
    g.gpgs().ShowLeaderboard();
    g.gpgs().ShowLeaderboard();
    EXPECT_EQ(g.client.calls,
              (std::vector<std::string>{"score ok", "showLeaderboard ok", "score ok", "showLeaderboard ok"}));
    EXPECT_EQ(g.client.posted, (std::vector<std::int64_t>{12, 12}));
    for (auto& done : g.client.scoreDone)
        done(true);
    EXPECT_EQ(g.engine.log().drain(), (std::vector<std::string>{"12", "12"}));
}

// The client still holds both callbacks after the component is destroyed. Calling them must not
// reach the old object, and the empty log shows that the late score answer did nothing.
TEST(GPGSSetup, AnswersAfterTheSceneWentAreIgnored) {
    ServicesGame g;
    g.start();
    g.gpgs().SaveResult();
    g.load(R"({"objects": []})"); // the component is gone
    g.client.signIn(SignInStatus::Success);
    g.client.scoreDone.back()(true);
    EXPECT_TRUE(g.engine.log().pending().empty());
}

// Uses the plain TestGame, which plugs in no recording client. Earning and storing flags and
// whitening images must not depend on having one.
TEST(GPGSSetup, WithoutAClientFlagsAreStillKept) {
    test::TestGame g;
    g.store.setInt("Achivment2", 1);
    g.load(sceneText());
    g.step();
    g.scene().find("PriceUI")->get<priceUp>()->totalCars = 10;
    g.step();
    EXPECT_EQ(g.store.getInt("Achivment0", 0), 1);
    EXPECT_EQ(g.scene().find("A2")->get<Image>()->color, kWhite);
}
