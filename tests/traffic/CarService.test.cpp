// Cars: the spawner's intervals, a car's drive-in, refuelling, payment and
// drive-out, and its random look.
#include "game/station/priceUp.h"
#include "game/traffic/autoController.h"
#include "game/traffic/autoTexture.h"
#include "game/traffic/generator.h"
#include "support/TestGame.h"

#include <limits>
#include <set>
#include <string>

using namespace roadside;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The label starts at size 1, so a pulse shows as a plain difference, and "Fru" is the template
// the car names in moneyFru, found later as "Fru(Clone)".
const char* kScene = R"({"objects":[
  {"name":"PriceUI","components":[{"type":"priceUp"}]},
  {"name":"MoneyUI","components":[{"type":"TextLabel","fontSize":1}]}],
  "templates":{
    "Car":{"components":[{"type":"SpriteRenderer"},{"type":"autoTexture","my_Sprite":["red","blue","green"]},
                         {"type":"autoController","moneyFru":"Fru"}]},
    "Fru":{}}})";

struct Road {
    test::TestGame game;
    Road() {
        game.load(kScene);
        game.step();
    }
    priceUp& price() { return *game.scene().find("PriceUI")->get<priceUp>(); }
    GameObject* spawnCar(Vec3 at = {-5, 0.9f, 0}) {
        return game.scene().spawn(*game.scene().templ("Car"), at);
    }
    float moneySize() { return game.scene().find("MoneyUI")->get<TextLabel>()->fontSize; }
};

// What one car's trip looked like, frame by frame.
struct Trip {
    // Times are engine clock seconds, with -1 for a moment that has not come.
    float arrivedAt = -1, arrivedX = 0, paidAt = -1, goneAt = -1;
    std::int64_t moneyAfter = 0;
};

Trip drive(Road& r, GameObject* car, float maxSeconds = 30) {
    Trip t;
    // The car is removed at the end of its trip, so it is looked up by id after every frame, and
    // ctl, which belongs to it, is read only once that lookup has succeeded.
    const std::uint64_t id = car->id();
    auto* ctl = car->get<autoController>();
    // The limit is a reading of the engine clock, not time since the call. When it runs out first,
    // goneAt stays -1.
    while (r.game.engine.clock().time() < maxSeconds) {
        r.game.frames(1, kDt);
        GameObject* now = r.game.scene().byId(id);
        const float clock = r.game.engine.clock().time();
        if (!now) {
            t.goneAt = clock;
            break;
        }
        // faza is 1 while driving in, 2 while refuelling and 3 while driving out. The first frame
        // in a phase gives its time, late by a frame at most.
        if (t.arrivedAt < 0 && ctl->faza == 2) {
            t.arrivedAt = clock;
            t.arrivedX = now->worldPosition().x;
        }
        if (t.paidAt < 0 && ctl->faza == 3) {
            t.paidAt = clock;
            t.moneyAfter = r.price().myMoney;
        }
    }
    return t;
}

} // namespace

TEST(CarService, PaymentIsLitresTimesPriceWithTruncatedCentsAndDoubledUnderTheOverlay) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t litres, whole, cents;
        bool doubled;
        std::int64_t pay;
    };
    // Cents are truncated before doubling: 50 litres at 3.07 make 150 + 3 (from 3.5) = 153, and
    // doubled 306, not 307. In the last case two negatives multiply to a positive 2^62; doubled,
    // that is one more than 64 bits hold, so the payment stops at the maximum.
    const Case cases[] = {
        {50, 1, 0, false, 50},
        {50, 2, 50, false, 125},
        {50, 3, 7, false, 153},
        {50, 3, 7, true, 306},
        {50, 1, 99, false, 99},
        {50, 1, 99, true, 198},
        // Past the 32-bit range the payment stays exact instead of wrapping.
        {50, kMax, 99, false, 50LL * kMax + 49},
        {50, kMax, 99, true, 2 * (50LL * kMax + 49)},
        {kMax, kMax, 99, true, 2 * (std::int64_t{kMax} * kMax + std::int64_t{kMax} * 99 / 100)},
        // A damaged store's negative price never takes money.
        {50, -3, 0, false, 0},
        {kMin, kMin, 0, true, std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoController::payment(c.litres, c.whole, c.cents, c.doubled), c.pay)
            << c.litres << " x " << c.whole << "." << c.cents;
}

TEST(CarService, CarBrakesStopsJustPastZeroRefuelsPaysAndIsRemovedThreeSecondsLater) {
    struct Case {
        int distUp;
        float refuel;
    };
    // The dispenser level shortens refuelling: the three levels tried fit 3 seconds less half a
    // second per level.
    for (const Case c : {Case{0, 3}, Case{2, 2}, Case{4, 1}}) {
        Road r;
        r.price().myDistUp = c.distUp;
        r.price().priceGas = 3;
        r.price().priceGasCent = 7;
        GameObject* car = r.spawnCar();
        Trip t = drive(r, car);
        ASSERT_GT(t.arrivedAt, 0);
        EXPECT_GT(t.arrivedX, 0);
        EXPECT_LT(t.arrivedX, 0.05f); // a frame's travel at the braked speed
        // Both moments are noticed only at the end of a frame, hence a tolerance of one and a half
        // frames, 0.025 seconds.
        EXPECT_NEAR(t.paidAt - t.arrivedAt, c.refuel, 1.5f * kDt) << c.distUp;
        EXPECT_NEAR(t.goneAt - t.paidAt, 3, 1.5f * kDt);
        // 50 litres at 3.07. The balance and the earnings both began at 0, so the same figure is
        // expected in each.
        EXPECT_EQ(t.moneyAfter, 153);
        EXPECT_EQ(r.price().totalMoney, 153);
        EXPECT_EQ(r.price().totalCars, 1);
        EXPECT_NE(r.game.scene().find("Fru(Clone)"), nullptr);
    }
}

TEST(CarService, BrakingWindowSlowsTheBaseSpeedButNotTheSpeedBonus) {
    // In the window (-1, -0.1) the base speed falls by 2 per second; the
    // bonus rides on top, so a faster car spends less time braking.
    struct Case {
        int turbo;
        float lo, hi; // base speed once past the window
    };
    // Base speed 2 brakes over 0.9 units. Without a bonus its square falls from 4 by 2 x 2 x 0.9 =
    // 3.6 to 0.4, a speed of about 0.63. With a bonus of 2 the total starts at 4: 16 - 3.6 = 12.4,
    // about 3.52, which leaves a base of about 1.52.
    for (const Case c : {Case{0, 0.55f, 0.7f}, Case{2, 1.4f, 1.7f}}) {
        Road r;
        r.price().myTurbo = c.turbo;
        r.price().myGroceryGoldUp = 9; // adds 0
        GameObject* car = r.spawnCar({-3, 0.9f, 0});
        auto* ctl = car->get<autoController>();
        float x0 = car->worldPosition().x;
        r.game.frames(1, kDt);
        // At -3 the car is still outside the window, so this frame shows the full speed, 2 plus
        // the bonus.
        EXPECT_NEAR(car->worldPosition().x - x0, kDt * (2 + c.turbo), 1e-5f);
        while (car->worldPosition().x < -0.1f)
            r.game.frames(1, kDt);
        EXPECT_GT(ctl->speedTransform, c.lo) << c.turbo;
        EXPECT_LT(ctl->speedTransform, c.hi) << c.turbo;
        const float base = ctl->speedTransform;
        x0 = car->worldPosition().x;
        r.game.frames(1, kDt);
        // A fast car may cross zero within this very frame and begin refuelling; the travel is
        // compared only if it is still driving in.
        if (ctl->faza == 1) {
            EXPECT_NEAR(car->worldPosition().x - x0, kDt * (base + c.turbo), 1e-5f);
        }
    }
}

TEST(CarService, MoneyLabelPulsesAtTheEndOfRefuellingAndShrinksDuringDriveOut) {
    Road r;
    // Starting 0.01 before zero, the car arrives in its first frame, as a frame at speed 2 covers
    // 0.033.
    GameObject* car = r.spawnCar({-0.01f, 0.9f, 0});
    auto* ctl = car->get<autoController>();
    r.game.frames(1, kDt);
    ASSERT_EQ(ctl->faza, 2);
    EXPECT_FLOAT_EQ(r.moneySize(), 1);
    // During refuelling currentTime holds the clock time at which it ends, so this loop stops at
    // the start of the last tenth of a second, where the label has dropped to 0.82.
    while (r.game.engine.clock().time() < ctl->currentTime - 0.1f)
        r.game.frames(1, kDt);
    EXPECT_FLOAT_EQ(r.moneySize(), 0.82f);
    while (ctl->faza == 2)
        r.game.frames(1, kDt);
    // Read in the first frame after refuelling, when the label is already 0.05 below the pulse
    // size.
    EXPECT_FLOAT_EQ(r.moneySize(), 0.77f);
}

TEST(CarService, OverlayCountsAtTheMomentOfPaymentOnly) {
    struct Case {
        bool atArrival, atPayment;
        std::int64_t pay;
    };
    // At the starting price of 1.00 the 50 litres bring 50, or 100 when doubled. The first case
    // has the overlay at arrival and loses it before payment, the second the reverse.
    for (const Case c : {Case{true, false, 50}, Case{false, true, 100}}) {
        Road r;
        GameObject* overlay = c.atArrival ? &r.game.scene().create("CanvasBonusMoney(Clone)") : nullptr;
        GameObject* car = r.spawnCar({-0.01f, 0.9f, 0});
        auto* ctl = car->get<autoController>();
        r.game.frames(1, kDt);
        ASSERT_EQ(ctl->faza, 2);
        // The overlay still exists after this; being inactive is enough for it not to count.
        if (overlay) overlay->setActive(false);
        if (c.atPayment) r.game.scene().create("CanvasBonusMoney(Clone)");
        while (ctl->faza == 2)
            r.game.frames(1, kDt);
        EXPECT_EQ(r.price().myMoney, c.pay);
    }
}

TEST(CarService, WithoutPriceUIACarStandsStillAndARefuellingOneLeavesUnpaid) {
    Road r;
    GameObject* waiting = r.spawnCar();
    GameObject* fuelling = r.spawnCar({-0.01f, 0.9f, 0});
    r.game.frames(1, kDt);
    ASSERT_EQ(fuelling->get<autoController>()->faza, 2);
    r.game.scene().find("PriceUI")->setActive(false);
    // One frame with the station hidden passes before the position is taken, so the 300 that
    // follow measure standing still and nothing earlier.
    r.game.frames(1, kDt);
    const float x = waiting->worldPosition().x;
    r.game.frames(300, kDt);
    EXPECT_EQ(waiting->worldPosition().x, x);
    EXPECT_EQ(r.game.scene().find("Car(Clone)"), waiting); // the other was removed
    // PriceUI is still inactive here; findPath returns it all the same.
    auto* p = r.game.scene().findPath("PriceUI")->get<priceUp>();
    EXPECT_EQ(p->myMoney, 0);
    EXPECT_EQ(p->totalCars, 0);
}

TEST(CarService, HugePriceAddsToMoneyWithoutWrappingAndEarningsStopAtTheirLimit) {
    Road r;
    r.price().priceGas = std::numeric_limits<std::int32_t>::max();
    // The payment, 50 x 2147483647, is far more than the 10 left below the 64-bit limit, so the
    // balance must stop there. totalMoney is held to the smaller 32-bit limit.
    r.price().myMoney = std::numeric_limits<std::int64_t>::max() - 10;
    GameObject* car = r.spawnCar({-0.01f, 0.9f, 0});
    drive(r, car, 10);
    EXPECT_EQ(r.price().myMoney, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(r.price().totalMoney, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(r.price().totalCars, 1);
}

TEST(CarService, CarTakesOneOfItsLooks) {
    Road r;
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        GameObject* car = r.spawnCar();
        // The look is read after the car's first frame. TestGame gives the engine a fixed seed, so
        // the 30 draws are the same in every run.
        r.game.frames(1, kDt);
        seen.insert(car->get<SpriteRenderer>()->sprite);
        EXPECT_EQ(car->get<autoTexture>()->my_SpriteLength, 3);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"red", "blue", "green"}));
}

namespace {
// The templates have no components, so spawned objects neither move nor leave. Counting those in
// the scene therefore counts all spawns so far, and their positions still show where they
// appeared.
const char* kSpawnerScene = R"({"objects":[
  {"name":"PriceUI","components":[{"type":"priceUp"}]},
  {"name":"Spawner","position":[-5,0.9,0],"components":[{"type":"generator","autoObiekt":["A","B"]}]}],
  "templates":{"A":{},"B":{}}})";
}

TEST(CarService, SpawnerDrawsIntervalsBetweenMinAndMaxAndSpawnsAtItsPosition) {
    test::TestGame g;
    g.load(kSpawnerScene);
    g.step();
    auto* gen = g.scene().find("Spawner")->get<generator>();
    // The first spawn is due only after the longest interval.
    EXPECT_FLOAT_EQ(gen->currentTime, 17);
    std::vector<float> spawns;
    std::set<std::string> kinds;
    std::size_t count = 0;
    while (g.engine.clock().time() < 300) {
        g.frames(1, 0.05f);
        const std::size_t now = g.scene().findAll("A(Clone)").size() + g.scene().findAll("B(Clone)").size();
        if (now > count) {
            EXPECT_EQ(now, count + 1); // at most one a frame
            spawns.push_back(g.engine.clock().time());
            count = now;
        }
    }
    for (const char* n : {"A(Clone)", "B(Clone)"})
        for (GameObject* o : g.scene().findAll(n)) {
            kinds.insert(n);
            EXPECT_EQ(o->worldPosition(), (Vec3{-5, 0.9f, 0}));
        }
    EXPECT_EQ(kinds.size(), 2u);
    // Even with the longest gaps, 17.05 seconds, 300 seconds hold 17 spawns.
    ASSERT_GT(spawns.size(), 15u);
    for (std::size_t i = 1; i < spawns.size(); ++i) {
        EXPECT_GE(spawns[i] - spawns[i - 1], 10 - 1e-3f);
        // A spawn happens in the first frame after it is due, so a gap may be a frame of 0.05
        // longer than the interval drawn; the shortest gap gets no such allowance. The 1e-3 covers
        // float rounding.
        EXPECT_LE(spawns[i] - spawns[i - 1], 17 + 0.05f + 1e-3f);
    }
}

TEST(CarService, FullCarBonusMakesTheIntervalExactlyTheShortest) {
    test::TestGame g;
    g.load(kSpawnerScene);
    g.step();
    auto* p = g.scene().find("PriceUI")->get<priceUp>();
    // Together these levels take the longest interval from 17 down to 10, the shortest.
    p->myMyjnia = p->myRestaurant = p->myBeer = 2;
    p->myBeerUp = 10;
    p->myMyjniaUp = p->myRestaurantGoldUp = 5;
    auto* gen = g.scene().find("Spawner")->get<generator>();
    g.frames(1, 0.05f);
    EXPECT_FLOAT_EQ(gen->maxTime, 10);
    g.engine.run(30, 0.05f);
    // With both ends of the range at 10, the draw gives 10 whatever the random number.
    EXPECT_FLOAT_EQ(gen->nextTimer, 10);

    // Without the station the spawner keeps its last bound.
    g.scene().find("PriceUI")->setActive(false);
    // Less bonus would raise maxTime if the spawner could still read the station; an unchanged 10
    // shows that it does not. p stays usable because the object is only inactive.
    p->myBeer = 0;
    g.frames(3, 0.05f);
    EXPECT_FLOAT_EQ(gen->maxTime, 10);
}
