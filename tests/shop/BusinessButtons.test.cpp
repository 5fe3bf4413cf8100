// The eighteen business buttons, each rule walked over every member.
#include "game/shop/BusinessMembers.h"
#include "game/shop/PurchaseRules.h"
#include "shop/ShopFixture.h"

using namespace roadside;
using shop::BusinessTier;
using shop::kBusinessMembers;

namespace {

// Loads each business button alone beside a station and checks its tint, marker, sound and
// purchase against the station's money and counter. A case seeds the store, loads the scene and
// then sets the money, in that order, because levels are read at start. A press acts at once while
// the resting tint is worked out in a frame, so the order of frame, press, release and check
// matters throughout. The price of 1234 matches no class default, so a button that ignored its
// scene value would fail.
constexpr std::int32_t kScenePrice = 1234;

// Loads a member with a scene-set price and the station at `level`, the
// level coming from the store as at a real start.
void loadAt(test::ShopButtonFixture& f, const shop::BusinessMember& m, std::int32_t level,
            std::int64_t money = test::kPlenty) {
    // Level 0 leaves the key absent, as in a new game, instead of storing a zero.
    if (level != 0) f.game.store.setInt(m.storeKey(), level);
    f.load(m.className, {{m.priceField, kScenePrice}});
    f.station->myMoney = money;
}

} // namespace

// With the price at 1234, 1233 neither shows green nor buys, 1234 and 1235 buy from a white
// button, and 1236 does both.
TEST(BusinessButtons, GreenFromPricePlusTwoWhileAPressBuysFromThePrice) {
    for (const auto& m : kBusinessMembers) {
        for (const test::MoneyBound& r : test::moneyBounds(kScenePrice)) {
            SCOPED_TRACE(std::string(m.className) + " money " + std::to_string(r.money));
            test::ShopButtonFixture f;
            const std::int32_t need = shop::levelToBuy(m.tier);
            loadAt(f, m, need, r.money);
            f.frame();
            EXPECT_EQ(f.tint(), r.green ? shop::kAffordable : kWhite);

            f.press();
            // The counter, marker and sound must agree with the money, so a refused press cannot
            // leave half a purchase behind.
            EXPECT_EQ(f.station->myMoney, r.buys ? r.money - kScenePrice : r.money);
            EXPECT_EQ(f.station->*m.counter, r.buys ? need + 1 : need);
            EXPECT_EQ(f.markers(), r.buys ? 1 : 0);
            EXPECT_EQ(f.audio().oneShotCount(), r.buys ? 1u : 0u);
            // No frame has run since the press, so a refused press still shows the tint of the
            // frame before it.
            EXPECT_EQ(f.tint(), r.buys ? m.pressedTint : (r.green ? shop::kAffordable : kWhite));
            if (r.buys) {
                auto shots = f.audio().drainOneShots();
                // Stops the test here if the list is empty, since the next lines index into it.
                ASSERT_EQ(shots.size(), 1u);
                EXPECT_EQ(shots[0].clip.name, "purchase");
                EXPECT_FLOAT_EQ(shots[0].volume, 0.7f);
            }
            f.frame(); // the press's tint is drawn
            f.release();
            EXPECT_EQ(f.tint(), kWhite);
            f.frame();
            EXPECT_EQ(f.tint(), r.buys ? kWhite : (r.green ? shop::kAffordable : kWhite));
            // After a Gold purchase the station's counter is 2 while the store still holds 1.
            EXPECT_EQ(f.game.store.getInt(m.storeKey(), 0), need) << "only the periodic save writes levels";
        }
    }
}

TEST(BusinessButtons, GoldWaitsForThePlainTierAndBrightensItsIcon) {
    for (const auto& m : kBusinessMembers) {
        if (m.tier != BusinessTier::Gold) continue;
        SCOPED_TRACE(m.className);
        test::ShopButtonFixture f;
        // Plenty of money at level 0 leaves the missing plain tier as the one reason to refuse the
        // press.
        loadAt(f, m, 0);
        f.frame();
        EXPECT_EQ(f.tint(), kWhite);
        EXPECT_EQ(f.iconTint(), test::kDimIcon) << "the icon keeps the scene's tint";
        f.press();
        EXPECT_EQ(f.station->myMoney, test::kPlenty);
        EXPECT_EQ(f.station->*m.counter, 0);
        EXPECT_EQ(f.markers(), 0);

        // Set on the station after start, so the Gold button has to follow the live counter, where
        // a plain button keeps its own copy.
        f.station->*m.counter = 1; // the plain tier was bought
        f.frame();
        EXPECT_EQ(f.iconTint(), kWhite);
        EXPECT_EQ(f.tint(), shop::kAffordable);
    }
}

TEST(BusinessButtons, PlainTierKeepsItsOwnCopyOfTheLevelFromStartAndItsPurchase) {
    for (const auto& m : kBusinessMembers) {
        if (m.tier != BusinessTier::Plain) continue;
        SCOPED_TRACE(m.className);
        {
            // Bought elsewhere after start: the button still shows green, but
            // the press goes by the station's counter and refuses.
            test::ShopButtonFixture f;
            loadAt(f, m, 0);
            f.frame();
            f.station->*m.counter = 2;
            f.frame();
            EXPECT_EQ(f.tint(), shop::kAffordable);
            // The button's copy still says 0 and keeps it green, but the counter is 2, so no money
            // is taken.
            f.press();
            EXPECT_EQ(f.station->myMoney, test::kPlenty);
            EXPECT_EQ(f.markers(), 0);
        }
        {
            // Sold at start, then the station's counter drops: the button
            // stays white, a press buys again, and the marker stays single.
            test::ShopButtonFixture f;
            loadAt(f, m, 1);
            f.frame();
            EXPECT_EQ(f.markers(), 1);
            f.station->*m.counter = 0;
            f.frame();
            EXPECT_EQ(f.tint(), kWhite);
            // A whole tap includes a frame, which gives a second marker the chance to appear if
            // one were added.
            f.tap();
            EXPECT_EQ(f.station->*m.counter, 1);
            EXPECT_EQ(f.markers(), 1);
        }
    }
}

TEST(BusinessButtons, StoredLevelDecidesTheMarkerAtStart) {
    struct Row {
        std::int32_t stored;
        int plainMarkers, goldMarkers;
    };
    // Stored -1 counts as sold for the plain tier, which takes any of these non-zero levels as
    // bought, while Gold needs 2 or more.
    const Row rows[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 1}, {-1, 1, 0}};
    for (const auto& m : kBusinessMembers) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(m.className) + " stored " + std::to_string(r.stored));
            test::ShopButtonFixture f;
            loadAt(f, m, r.stored);
            // Several frames show that the marker is made once and not again in each frame.
            for (int i = 0; i < 3; ++i)
                f.frame();
            const int want = m.tier == BusinessTier::Plain ? r.plainMarkers : r.goldMarkers;
            EXPECT_EQ(f.markers(), want);
            // Without a marker the press could be a real purchase, such as Gold at stored 1, so
            // those rows end here.
            if (want == 0) continue;
            f.press();
            EXPECT_EQ(f.markers(), 1);
            EXPECT_EQ(f.station->myMoney, test::kPlenty) << "a button that shows its marker cannot buy";
        }
    }
}

TEST(BusinessButtons, MarkerStandsUpLeftOfTheButtonAndMovesWithIt) {
    for (const auto& m : kBusinessMembers) {
        SCOPED_TRACE(m.className);
        test::ShopButtonFixture f;
        // Exactly the price is enough to buy, though the button is not green at that sum.
        loadAt(f, m, shop::levelToBuy(m.tier), kScenePrice);
        f.frame();
        f.press();
        ASSERT_EQ(f.markers(), 1);
        GameObject* marker = f.object().child("SoldOut(Clone)");
        // Button at world (6.5, -99.5, 3): the marker drops the button's z.
        EXPECT_EQ(marker->parent(), &f.object());
        // The marker sits 1.5 left of the button and 0.3 above it: 6.5 - 1.5 = 5.0 and -99.5 + 0.3
        // = -99.2.
        EXPECT_EQ(marker->worldPosition(), (Vec3{5.0f, -99.2f, 0}));
        f.object().translate({1, 0, 0});
        EXPECT_EQ(marker->worldPosition(), (Vec3{6.0f, -99.2f, 0}));
    }
}

TEST(BusinessButtons, WithoutPriceUIThePressDoesNothingAndTheTintKeepsTheLastCopies) {
    for (const auto& m : kBusinessMembers) {
        SCOPED_TRACE(m.className);
        test::ShopButtonFixture f;
        loadAt(f, m, shop::levelToBuy(m.tier));
        f.frame();
        // Hiding only renames the station's object, so the fixture's pointer still works and the
        // test can change values the button can no longer look up.
        f.hideStation(true);
        f.station->myMoney = 0;
        // Money 0 and counter 5 would each take the green away if the button still read them.
        f.station->*m.counter = 5;
        f.frame();
        EXPECT_EQ(f.tint(), shop::kAffordable);
        EXPECT_EQ(f.field("myMoney"), test::kPlenty);
        f.press();
        EXPECT_EQ(f.markers(), 0);
        EXPECT_EQ(f.audio().oneShotCount(), 0u);
        EXPECT_EQ(f.tint(), shop::kAffordable);
    }
}
