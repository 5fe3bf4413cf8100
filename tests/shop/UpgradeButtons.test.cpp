// The twenty upgrade buttons, each rule walked over every member.
#include "game/shop/PurchaseRules.h"
#include "game/shop/UpgradeMembers.h"
#include "shop/ShopFixture.h"

using namespace roadside;
using shop::kUpgradeMembers;
using shop::UpgradeGate;

namespace {

// Written into whichever field priceField names, so one set of expected balances serves the whole
// table: a purchase leaves money - 4321.
constexpr std::int32_t kScenePrice = 4321;
// The icon colour expected while the dispenser count has reached the station level; a closed
// business gate shows test::kDimIcon instead.
constexpr Color kHeldBack{25.0f / 255, 25.0f / 255, 25.0f / 255, 1};

// Loads a member with a scene-set price, its own count stored as `stored`
// (nothing stored when negative) and the station holding `money`.
void load(test::ShopButtonFixture& f, const shop::UpgradeMember& m, std::int32_t stored = -1,
          std::int64_t money = test::kPlenty) {
    // A stored 0 still creates the key, while the default -1 leaves it absent. Tests that check
    // for "nothing stored" depend on that difference.
    if (stored >= 0) f.game.store.setInt(m.storeKey(), stored);
    f.load(m.className, {{m.priceField, kScenePrice}});
    f.station->myMoney = money;
}

// The same with the gate fully open: the business at its opening level, the
// station at its top level for the dispenser upgrade.
void loadOpen(test::ShopButtonFixture& f, const shop::UpgradeMember& m, std::int32_t stored = -1,
              std::int64_t money = test::kPlenty) {
    load(f, m, stored, money);
    // gateCounter is a pointer to a member of the station, so this line raises the right level for
    // any business. The opening level itself is enough; one less keeps the gate shut.
    if (m.gate == UpgradeGate::BusinessLevel) f.station->*m.gateCounter = m.openingLevel;
    // The dispenser upgrade has four steps, so a station level of 6 stays above its count all the
    // way to the cap.
    if (m.gate == UpgradeGate::BelowStationLevel) f.station->*m.gateCounter = 6;
}

// The label text expected for a count. It is not clamped: with a cap of 4, a count of 6 gives
// "6/4", which the tests of overfull counts rely on.
std::string shows(std::int32_t count, const shop::UpgradeMember& m) {
    return std::to_string(count) + "/" + std::to_string(m.cap);
}

} // namespace

// Showing green and selling have separate thresholds, hence the separate flags green and buys. At
// a price of 4321 green starts at 4323, so with 4321 or 4322 a white button still sells.
TEST(UpgradeButtons, GreenFromPricePlusTwoWhileAPressBuysFromThePrice) {
    for (const auto& m : kUpgradeMembers) {
        for (const test::MoneyBound& r : test::moneyBounds(kScenePrice)) {
            SCOPED_TRACE(std::string(m.className) + " money " + std::to_string(r.money));
            // A new fixture for each balance, so that no count, stored key or sound carries over
            // from the balance before.
            test::ShopButtonFixture f;
            loadOpen(f, m, -1, r.money);
            f.frame();
            EXPECT_EQ(f.tint(), r.green ? shop::kAffordable : kWhite);
            const std::int32_t before = f.station->*m.counter;
            EXPECT_EQ(before, m.storedDefault());

            f.press();
            EXPECT_EQ(f.station->myMoney, r.buys ? r.money - kScenePrice : r.money);
            EXPECT_EQ(f.station->*m.counter, r.buys ? before + 1 : before);
            // No frame has run since the press. A sale sets the pressed colour at once, while a
            // refused press leaves the tint of the last frame.
            EXPECT_EQ(f.tint(), r.buys ? shop::kPressed : (r.green ? shop::kAffordable : kWhite));
            EXPECT_EQ(f.audio().oneShotCount(), r.buys ? 1u : 0u);
            // A purchase is in the store at once, without waiting for a save.
            auto stored = f.game.store.peek(m.storeKey());
            // A refused press must leave the key absent, not write the unchanged default.
            EXPECT_EQ(stored.has_value(), r.buys);
            if (r.buys) {
                EXPECT_EQ(std::get<std::int32_t>(*stored), before + 1);
                auto shots = f.audio().drainOneShots();
                ASSERT_EQ(shots.size(), 1u);
                EXPECT_EQ(shots[0].clip.name, "purchase");
                EXPECT_FLOAT_EQ(shots[0].volume, 0.7f);
            }
            f.release();
            f.frame();
            EXPECT_EQ(f.text(), shows(r.buys ? before + 1 : before, m));
        }
    }
}

TEST(UpgradeButtons, EachStepsToItsCapWithItsTextAndOneMarker) {
    for (const auto& m : kUpgradeMembers) {
        SCOPED_TRACE(m.className);
        test::ShopButtonFixture f;
        loadOpen(f, m);
        f.frame();
        EXPECT_EQ(f.text(), shows(m.storedDefault(), m)) << "1/6 for the station level, 0/n for the others";
        // Starts one above the default: the station level, which begins at 1 with a cap of 6,
        // takes five purchases (2 to 6), the others as many as their cap. The marker must be
        // missing before every one of them and appear with the last.
        for (std::int32_t n = m.storedDefault() + 1; n <= m.cap; ++n) {
            EXPECT_EQ(f.markers(), 0);
            EXPECT_EQ(f.tint(), shop::kAffordable);
            f.tap();
            EXPECT_EQ(f.text(), shows(n, m));
            EXPECT_EQ(f.station->*m.counter, n);
            // The fallback -1 can't equal n, which is at least 1, so a missing key fails the check
            // too.
            EXPECT_EQ(f.game.store.getInt(m.storeKey(), -1), n);
        }
        // The price does not rise with the count. For the station level that makes 5 x 4321 =
        // 21605. The braces make the product 64-bit, like the balance it is taken from.
        const std::int64_t spent = kScenePrice * std::int64_t{m.cap - m.storedDefault()};
        EXPECT_EQ(f.station->myMoney, test::kPlenty - spent);
        EXPECT_EQ(f.markers(), 1);
        EXPECT_EQ(f.tint(), kWhite);
        f.tap();
        EXPECT_EQ(f.station->myMoney, test::kPlenty - spent) << "nothing is sold past the cap";
        EXPECT_EQ(f.markers(), 1);
        EXPECT_EQ(f.text(), shows(m.cap, m));
    }
}

TEST(UpgradeButtons, BusinessUpgradesOpenAtTheirBusinessLevel) {
    for (const auto& m : kUpgradeMembers) {
        if (m.gate != UpgradeGate::BusinessLevel) continue;
        SCOPED_TRACE(m.className);
        test::ShopButtonFixture f;
        load(f, m);
        // One level short, with plenty of money: what keeps the button white and refuses the tap
        // can then be only the gate.
        f.station->*m.gateCounter = m.openingLevel - 1;
        f.frame();
        // The button keeps its own copy of the gate level, refreshed by a frame, and this shows
        // that the frame has run before the tint is judged.
        EXPECT_EQ(f.field(m.levelCopyField), m.openingLevel - 1);
        EXPECT_EQ(f.tint(), kWhite);
        EXPECT_EQ(f.iconTint(), test::kDimIcon);
        f.tap();
        EXPECT_EQ(f.station->myMoney, test::kPlenty);
        EXPECT_EQ(f.station->*m.counter, 0);
        EXPECT_FALSE(f.game.store.peek(m.storeKey()).has_value());

        // Same fixture, so an open gate must be noticed by a button that has already been shown
        // closed, without a reload.
        f.station->*m.gateCounter = m.openingLevel;
        f.frame();
        EXPECT_EQ(f.field(m.levelCopyField), m.openingLevel);
        EXPECT_EQ(f.iconTint(), kWhite);
        EXPECT_EQ(f.tint(), shop::kAffordable);
        f.tap();
        EXPECT_EQ(f.station->*m.counter, 1);
    }
}

// Here the gate is a moving limit: a step is sold while the count is below the station level. At
// level 1 the count can go from 0 to 1 and then waits for level 2.
TEST(UpgradeButtons, DispenserUpgradeStaysWithinTheStationLevel) {
    test::ShopButtonFixture f;
    // load and not loadOpen, which would lift the station to 6 and hide the limit.
    load(f, kUpgradeMembers[shop::upgradeIndex("buyDistributorUp")]);
    f.frame();
    EXPECT_EQ(f.field("myStationUp"), 1);
    EXPECT_EQ(f.iconTint(), kWhite) << "tinted every frame, whatever the scene gave";
    f.tap();
    EXPECT_EQ(f.text(), "1/4");
    EXPECT_EQ(f.iconTint(), kHeldBack);
    EXPECT_EQ(f.tint(), kWhite);
    f.tap();
    EXPECT_EQ(f.station->myDistUp, 1) << "held back at station level 1";

    f.station->myStationUp = 2;
    f.frame();
    EXPECT_EQ(f.iconTint(), kWhite);
    EXPECT_EQ(f.tint(), shop::kAffordable);
    f.tap();
    EXPECT_EQ(f.station->myDistUp, 2);
    EXPECT_EQ(f.iconTint(), kHeldBack);

    // No frame runs between this change and the tap, so the button still compares its count 2 with
    // a copied level of 2 and refuses. That tap brings the copy up to date, and the next two buy
    // steps 3 and 4.
    f.station->myStationUp = 5;
    f.tap();
    EXPECT_EQ(f.station->myDistUp, 2) << "the press goes by the level copied at the last frame";
    f.tap();
    f.tap();
    EXPECT_EQ(f.text(), "4/4");
    EXPECT_EQ(f.markers(), 1);
    // The count 4 is below the station level 5, so the icon is not held back although the button
    // is sold out.
    EXPECT_EQ(f.iconTint(), kWhite) << "the icon compares with the station level only";
    EXPECT_EQ(f.tint(), kWhite);
}

TEST(UpgradeButtons, AHeldPressKeepsTheButtonWhiteUntilItsRelease) {
    for (const auto& m : kUpgradeMembers) {
        SCOPED_TRACE(m.className);
        test::ShopButtonFixture f;
        loadOpen(f, m);
        f.frame();
        // Without "PriceUI" the press buys nothing, yet holds the button.
        f.hideStation(true);
        f.press();
        EXPECT_EQ(f.station->*m.counter, m.storedDefault());
        EXPECT_EQ(f.audio().oneShotCount(), 0u);
        f.hideStation(false);
        f.frame();
        // The station is back and the money suffices, so the hold left by the press is what keeps
        // green away. It takes a release and a frame to end it.
        EXPECT_EQ(f.tint(), kWhite);
        f.release();
        f.frame();
        EXPECT_EQ(f.tint(), shop::kAffordable);
        // A press that buys holds it white as well, with a step still to buy.
        f.press();
        f.frame();
        // The pressed colour set by the sale lasts until this frame, which replaces it with white
        // as long as the button is held.
        EXPECT_EQ(f.tint(), kWhite);
        f.release();
        f.frame();
        EXPECT_EQ(f.tint(), shop::kAffordable);
    }
}

TEST(UpgradeButtons, WithoutPriceUITheTextStillShowsAndTheTintKeepsTheLastCopies) {
    for (const auto& m : kUpgradeMembers) {
        SCOPED_TRACE(m.className);
        test::ShopButtonFixture f;
        loadOpen(f, m, 3);
        f.hideStation(true);
        f.frame();
        EXPECT_EQ(f.text(), shows(3, m));
        EXPECT_EQ(f.tint(), kWhite) << "no copies yet";
        f.hideStation(false);
        f.frame();
        f.hideStation(true);
        // Changed while the station is hidden, so the button can't copy it: the tint goes on using
        // the earlier, ample balance and stays green.
        f.station->myMoney = 0;
        f.frame();
        EXPECT_EQ(f.tint(), shop::kAffordable);
    }
}

// Two counts exist side by side: the button's own, loaded from the store, decides text, tint and
// marker, and the station's counter decides whether a press sells. The blocks below set them apart
// on purpose.
TEST(UpgradeButtons, ThePressTestsTheStationsCounterAndTheShowTheOwnCount) {
    for (const auto& m : kUpgradeMembers) {
        SCOPED_TRACE(m.className);
        {
            // The station's counter at the cap: the own count still shows a
            // step to buy, the press refuses.
            test::ShopButtonFixture f;
            loadOpen(f, m);
            f.station->*m.counter = m.cap;
            f.frame();
            EXPECT_EQ(f.tint(), shop::kAffordable);
            f.tap();
            EXPECT_EQ(f.station->myMoney, test::kPlenty);
            EXPECT_EQ(f.markers(), 0);
        }
        {
            // The own count at the cap, the station's counter below: sold out
            // on show, yet a press buys; the marker stays single.
            test::ShopButtonFixture f;
            loadOpen(f, m, m.cap);
            // Set after the load, so that only the button's own count stays at the cap.
            f.station->*m.counter = 0;
            f.frame();
            EXPECT_EQ(f.markers(), 1);
            EXPECT_EQ(f.tint(), kWhite);
            f.tap();
            EXPECT_EQ(f.station->*m.counter, 1);
            // A sale adds one to both counts separately: the station's goes from 0 to 1, the own
            // one from the cap to one past it, such as "5/4".
            EXPECT_EQ(f.text(), shows(m.cap + 1, m));
            EXPECT_EQ(f.markers(), 1);
        }
        {
            // A stored count past the cap shows as it is and buys nothing.
            test::ShopButtonFixture f;
            // Unlike the block above, the station's counter is left as loaded, and the press is
            // refused.
            loadOpen(f, m, m.cap + 2);
            f.frame();
            EXPECT_EQ(f.text(), shows(m.cap + 2, m));
            EXPECT_EQ(f.markers(), 1);
            f.tap();
            EXPECT_EQ(f.station->myMoney, test::kPlenty);
        }
    }
}
