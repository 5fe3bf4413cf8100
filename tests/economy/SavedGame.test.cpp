// The periodic save of the whole station state, and the reset button that
// wipes it and reloads the scene.
#include "game/economy/clearStats.h"
#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"
#include "game/traffic/dystrybutors.h"
#include "support/TestGame.h"

#include <string>

using namespace roadside;

namespace {

// Camera at the origin over a 540x960 screen: the reset button sits in the
// middle of it, at pixel (270, 480).
const char* kScene = R"({"objects":[
  {"name":"Cam","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},
  {"name":"PriceUI","components":[{"type":"TextLabel"},{"type":"priceUp"}]},
  {"name":"Dystrybutory","components":[{"type":"dystrybutors","dystrTemplate":"D"}]},
  {"name":"SaveGame","components":[{"type":"saveGame"}]},
  {"name":"ButtonReset","hit":[-1,-1,2,2],"components":[{"type":"SpriteRenderer","sprite":"idle"},
     {"type":"clearStats","sprites":["idle","armed"]}]}],
  "templates":{"D":{}}})";

// A running game with one step behind it. That step has already saved, so the station's keys are
// in the store when a test begins to read them.
struct Station {
    test::TestGame game;
    Station() {
        game.engine.input().setScreenSize({540, 960});
        game.load(kScene);
        game.step();
    }
    priceUp& price() { return *game.scene().find("PriceUI")->get<priceUp>(); }
    dystrybutors& row() { return *game.scene().find("Dystrybutory")->get<dystrybutors>(); }
    clearStats& reset() { return *game.scene().find("ButtonReset")->get<clearStats>(); }
    std::string look() { return game.scene().find("ButtonReset")->get<SpriteRenderer>()->sprite; }
    // Press and release in one frame count as a single press of the button, so a wipe takes two
    // calls.
    void pressReset() {
        game.engine.input().queueDown({270, 480});
        game.engine.input().queueUp({270, 480});
        game.step();
    }
    // Runs frames until `seconds` of game clock have passed.
    void wait(float seconds) { game.engine.run(seconds, 0.02f); }
    // The key must exist and hold an integer. Money is stored as text and has to be read as a
    // string instead.
    std::int32_t key(const char* k) { return std::get<std::int32_t>(*game.store.peek(k)); }
};

// Every field that the key table saves gets a distinct non-default value.
void fillStation(priceUp& p) {
    // Counted up before each use, so the fields get 101, 102 and so on. As no two are equal, two
    // keys swapped in the table would show in the comparison.
    std::int32_t v = 100;
    for (const auto& k : stationKeys::kValues)
        if (k.asInt) p.*k.asInt = ++v;
    // Money has no 32-bit field in the table and is set apart, to a value beyond the 32-bit range.
    p.myMoney = 5000000000LL;
}

} // namespace

TEST(SavedGame, EveryFixedStepWritesTheWholeKeyTableAndANewGameReadsItBack) {
    Station s;
    fillStation(s.price());
    s.row().dystrCount = 3;
    s.game.step();
    for (const auto& k : stationKeys::kValues)
        if (k.asInt) {
            // The store is compared with the live field and not with a list of constants, so a key
            // added to the table is covered without a change here.
            EXPECT_EQ(s.key(k.key), s.price().*k.asInt) << k.key;
        }
    EXPECT_EQ(std::get<std::string>(*s.game.store.peek("myMoneyString")), "5000000000");
    EXPECT_EQ(s.key("totalDistributors"), 3);

    // A new engine on the same store shows the same game.
    test::TestGame next;
    next.store = s.game.store; // the same saved game, in a new engine
    next.load(kScene);
    // The new game is read straight after its load, with no step between, so the values come from
    // the store.
    auto& p = *next.scene().find("PriceUI")->get<priceUp>();
    for (const auto& k : stationKeys::kValues)
        if (k.asInt) {
            EXPECT_EQ(p.*k.asInt, s.price().*k.asInt) << k.key;
        }
    EXPECT_EQ(p.myMoney, 5000000000LL);
    EXPECT_EQ(next.scene().find("Dystrybutory")->get<dystrybutors>()->dystrCount, 3);
}

TEST(SavedGame, APurchaseReachesTheStoreAtTheNextFixedStepNotBefore) {
    Station s;
    s.price().myBeer = 1;
    EXPECT_EQ(s.key("beer"), 0);
    // One millisecond is too short to reach the next fixed step. The frame runs, but the save does
    // not.
    s.game.engine.frame(0.001f); // a frame without a fixed step
    EXPECT_EQ(s.key("beer"), 0);
    s.game.step();
    EXPECT_EQ(s.key("beer"), 1);
}

TEST(SavedGame, EachStepWritesWhatChangedSinceTheLastOneAChangeBackIncluded) {
    Station s;
    struct Change {
        std::int32_t cars;
        std::int64_t money;
        std::int32_t dispensers;
    };
    // The second change touches the money alone, and the last goes back to the values of the
    // first. A save that skips unchanged values must compare with what it wrote last, or that
    // return would be missed.
    for (const Change& c : {Change{5, 700, 2}, Change{5, 701, 2}, Change{0, 0, 1}, Change{5, 700, 2}}) {
        s.price().totalCars = c.cars;
        s.price().myMoney = c.money;
        s.row().dystrCount = c.dispensers;
        s.game.step();
        EXPECT_EQ(s.key("totalCars"), c.cars);
        EXPECT_EQ(std::get<std::string>(*s.game.store.peek("myMoneyString")), std::to_string(c.money));
        EXPECT_EQ(s.key("totalDistributors"), c.dispensers);
    }
}

TEST(SavedGame, MissingObjectsLeaveTheirKeysAsStored) {
    Station s;
    s.game.scene().destroy(*s.game.scene().find("PriceUI"));
    s.game.scene().destroy(*s.game.scene().find("Dystrybutory"));
    // A step without the two objects comes first, so that the numbers put into the store below are
    // written after their last save.
    s.game.step();
    s.game.store.setInt("totalCars", 77);
    s.game.store.setInt("totalDistributors", 9);
    // With no object to read from, the save must leave both keys alone and not write zeros or
    // defaults.
    s.game.step();
    EXPECT_EQ(s.key("totalCars"), 77);
    EXPECT_EQ(s.key("totalDistributors"), 9);
}

// The two waits fall on both sides of the limit: 2.9 s after the press the button is still armed,
// and at 3.1 s it is idle again without any reload.
TEST(SavedGame, OnePressArmsTheButtonAndItFallsBackToIdleAfterThreeSeconds) {
    Station s;
    s.pressReset();
    EXPECT_EQ(s.reset().guzikStan, 1);
    EXPECT_EQ(s.look(), "armed");
    s.wait(2.9f);
    EXPECT_EQ(s.reset().guzikStan, 1);
    s.wait(0.2f);
    EXPECT_EQ(s.reset().guzikStan, 0);
    EXPECT_EQ(s.look(), "idle");
    EXPECT_EQ(s.game.engine.reloads(), 0);
}

// After 3.1 s the button has already fallen back, so the second press counts as a first one and
// arms it again. After 2.9 s it completes the pair.
TEST(SavedGame, ASecondPressInsideTheWindowWipesAndOneAfterItOnlyArms) {
    struct Case {
        float gap;
        bool wipes;
    };
    for (const Case c : {Case{2.9f, true}, Case{3.1f, false}}) {
        Station s;
        s.price().myMoney = 1234;
        s.pressReset();
        s.wait(c.gap);
        s.pressReset();
        // No extra frame is needed, because the reload happens at the end of the frame that
        // handles the press.
        EXPECT_EQ(s.game.engine.reloads(), c.wipes ? 1 : 0) << c.gap;
        if (!c.wipes) {
            EXPECT_EQ(s.reset().guzikStan, 1);
            EXPECT_EQ(s.look(), "armed");
        }
    }
}

TEST(SavedGame, WipeResetsTheStoreKeepsAchievementsAndTheReloadedGameStartsFresh) {
    Station s;
    fillStation(s.price());
    s.row().dystrCount = 4;
    // This key is not part of the station table, so the wipe must pass over it.
    s.game.store.setInt("Achivment3", 1);
    // Brings the filled values into the store first, so that the wipe has something to replace.
    s.game.step();
    s.reset().onPress();
    s.reset().onPress(); // the second press, between frames (as the protocol may call it)
    // A long frame: five fixed steps run before the end-of-frame reload.
    s.game.engine.frame(0.1f);
    EXPECT_EQ(s.game.engine.reloads(), 1);
    for (const auto& k : stationKeys::kValues)
        if (k.asInt) {
            // The expected value comes from the table's own wipe column, as not all keys go back
            // to zero: the whole price and the station level return to 1.
            EXPECT_EQ(s.key(k.key), k.wipe) << k.key;
        }
    EXPECT_EQ(std::get<std::string>(*s.game.store.peek("myMoneyString")), "0");
    // A fresh station owns one dispenser, so the count goes back to 1 and not to 0.
    EXPECT_EQ(s.key("totalDistributors"), 1);
    EXPECT_EQ(s.key("Achivment3"), 1);

    // The new scene loaded the wiped values, and its saves keep them.
    s.game.frames(5, 0.05f);
    EXPECT_EQ(s.price().priceGas, 1);
    EXPECT_EQ(s.price().priceGasCent, 0);
    EXPECT_EQ(s.price().myStationUp, 1);
    EXPECT_EQ(s.price().myBeerGoldUp, 0);
    EXPECT_EQ(s.price().totalMoneyK, 0);
    EXPECT_EQ(s.price().myMoney, 0);
    EXPECT_EQ(s.row().dystrCount, 1);
    EXPECT_EQ(s.reset().guzikStan, 0);
    for (const auto& k : stationKeys::kValues)
        if (k.asInt) {
            EXPECT_EQ(s.key(k.key), k.wipe) << k.key;
        }
}

// Here the wipe comes from a pointer press in a frame that also runs fixed steps. The old scene
// lives until that frame ends, so a save made after the wipe must not put the old values back.
TEST(SavedGame, WipeByPointerInAFrameWithFixedStepsLeavesNoLiveValueInTheStore) {
    Station s;
    fillStation(s.price());
    s.pressReset();
    s.game.engine.input().queueDown({270, 480});
    s.game.engine.input().queueUp({270, 480});
    s.game.engine.frame(0.1f);
    // Gives the reloaded scene a frame with saves of its own before the store is checked.
    s.game.engine.frame(0.1f);
    EXPECT_EQ(s.game.engine.reloads(), 1);
    for (const auto& k : stationKeys::kValues)
        if (k.asInt) {
            EXPECT_EQ(s.key(k.key), k.wipe) << k.key;
        }
}

// With the board and the dispenser row gone there are no live fields to reset, so the wipe has to
// work on the store itself.
TEST(SavedGame, WipeWithoutStationOrRowStillWipesTheStoreAndReloads) {
    Station s;
    s.game.store.setInt("garage", 2);
    s.game.scene().destroy(*s.game.scene().find("PriceUI"));
    s.game.scene().destroy(*s.game.scene().find("Dystrybutory"));
    s.game.step();
    s.reset().onPress();
    s.reset().onPress();
    // The presses come between frames and the reload waits for the end of one, so a step is needed
    // before the count is read.
    s.game.step();
    EXPECT_EQ(s.game.engine.reloads(), 1);
    EXPECT_EQ(s.key("garage"), 0);
}
