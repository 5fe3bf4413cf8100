// The rewarded-video bonus cycle on the game's own scene, through the
// protocol: offer, video, overlay, countdown, and the client's failures.
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace roadside;
using nlohmann::json;

namespace {

// The offer's button on the default 1080 x 1920 screen (anchor 0.88, 0.83).
constexpr float kOfferX = 950, kOfferY = 1594;

// Each Game owns its own session, so two of them in one test run apart from each other. The
// helpers turn protocol operations into short calls, and the fixed default seed gives two Games
// the same start.
struct Game {
    test::ProtocolSession s;
    explicit Game(std::uint64_t seed = 1) : s(options(seed)) {
        // The templates are the bonus fragment's; wire them where another
        // fragment has not yet.
        if (s.get("Main Camera", "m_ButtonRewarded").is_null())
            s.set("Main Camera", "m_ButtonRewarded", "CanvasRewarded");
        if (s.get("PriceUI", "bonusExpTemplate").is_null())
            s.set("PriceUI", "bonusExpTemplate", "CanvasBonusExp");
        if (s.get("PriceUI", "bonusMoneyTemplate").is_null())
            s.set("PriceUI", "bonusMoneyTemplate", "CanvasBonusMoney");
    }
    static protocol::Options options(std::uint64_t seed) {
        protocol::Options o;
        o.seed = seed;
        return o;
    }
    json ads(const char* action) { return s.ok({{"op", "ads"}, {"action", action}}); }
    long long count(const char* name) { return s.ok({{"op", "count"}, {"object", name}})["value"]; }
    void seconds(float t) { s.ok({{"op", "seconds"}, {"s", t}}); }
    void frames(int n) { s.ok({{"op", "frames"}, {"n", n}}); }
    void tapOffer() { s.ok({{"op", "tap"}, {"x", kOfferX}, {"y", kOfferY}}); }
    std::vector<std::string> log() { return s.ok({{"op", "log"}})["lines"]; }
    // Counts by the "(Clone)" names, so the wired templates "CanvasBonusExp" and
    // "CanvasBonusMoney" stay out of the sum.
    long long overlays() { return count("CanvasBonusExp(Clone)") + count("CanvasBonusMoney(Clone)"); }
    // Watches a video to its close; returns the log lines of that time.
    std::vector<std::string> watchAndClose() {
        // Reading the log is taken to empty it, so this first read drops older lines and the
        // returned ones belong to the video alone. The video is closed without "finish", which is
        // why no reward line is expected from this path.
        log();
        tapOffer();
        frames(1);
        EXPECT_EQ(ads("state")["showing"], true);
        ads("close");
        frames(1);
        return log();
    }
};

// Compares entire lines, not prefixes, so a line with a varying tail has to be checked another
// way, as the show failure test does.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(BonusCycle, OfferPulsesOnceLoadedAndClosingGrantsAnOverlayThenTheOfferGoes) {
    Game g;
    g.frames(1);
    EXPECT_EQ(g.count("CanvasRewarded(Clone)"), 1) << "an offer at once when none and no overlay exist";
    const json white = {1.0, 1.0, 1.0, 1.0};
    // The offer is still loading here, about half a second in. The next wait brings the run to
    // about 1.5 s, by when the load is expected to be done; the other tests wait that 1.5 s in one
    // go.
    g.seconds(0.5f);
    EXPECT_EQ(g.s.get("CanvasRewarded(Clone)/Button/Icon", "color"), white) << "no pulse while loading";
    g.seconds(1);
    EXPECT_EQ(g.ads("state")["loaded"], true);
    g.s.ok({{"op", "frames"}, {"n", 7}});
    EXPECT_NE(g.s.get("CanvasRewarded(Clone)/Button/Icon", "color"), white) << "pulses while loaded";

    auto lines = g.watchAndClose();
    EXPECT_TRUE(has(lines, "HandleRewardedAdOpening event received"));
    EXPECT_TRUE(has(lines, "HandleRewardedAdClosed event received"));
    EXPECT_FALSE(has(lines, "HandleRewardedAdRewarded event received for 1 bonus")) << "closed early";
    EXPECT_EQ(g.overlays(), 1);
    EXPECT_EQ(g.count("CanvasRewarded(Clone)"), 1) << "the offer stays 0.3 s";
    g.seconds(0.3f);
    EXPECT_EQ(g.count("CanvasRewarded(Clone)"), 0);
    // Five seconds is far short of the overlay's two minutes, so the overlay is still running when
    // the offer is looked for.
    g.seconds(5);
    EXPECT_EQ(g.count("CanvasRewarded(Clone)"), 0) << "no offer while an overlay runs";
}

TEST(BonusCycle, AWatchedVideoLogsTheRewardAndTheOverlayCountsDownThenTheOfferReturns) {
    Game g;
    g.seconds(1.5f);
    // Drops what was logged before the tap, because the check below compares the full list of
    // lines, in order, and an earlier line would break it.
    g.log();
    g.tapOffer();
    g.ads("finish");
    g.frames(1);
    g.ads("close");
    g.frames(1);
    auto lines = g.log();
    EXPECT_EQ(lines, (std::vector<std::string>{"HandleRewardedAdOpening event received",
                                               "HandleRewardedAdRewarded event received for 1 bonus",
                                               "HandleRewardedAdClosed event received"}));
    // The kind of overlay is not fixed here, so the test takes whichever exists. The money name is
    // just a fallback when no exp overlay is found; the count of one asserted next makes that
    // choice sound.
    const std::string overlay =
        g.count("CanvasBonusExp(Clone)") ? "CanvasBonusExp(Clone)" : "CanvasBonusMoney(Clone)";
    ASSERT_EQ(g.overlays(), 1);
    g.frames(1);
    const std::string first = g.s.get(overlay + "/Timer", "text");
    EXPECT_TRUE(first == "120" || first == "119") << first;
    // With the frames already run, a little over 119.2 of the 120 seconds have gone. Less than one
    // second is left and the text must read "0", so the timer shows whole seconds rounded down.
    // One more second then passes the end and removes the overlay.
    g.seconds(119.2f);
    EXPECT_EQ(g.s.get(overlay + "/Timer", "text"), "0");
    g.seconds(1);
    EXPECT_EQ(g.overlays(), 0);
    g.frames(1);
    EXPECT_EQ(g.count("CanvasRewarded(Clone)"), 1) << "a fresh offer";
}

TEST(BonusCycle, BothKindsOfOverlayOccur) {
    std::set<std::string> kinds;
    // Stops as soon as both kinds have been seen, and gives up after seed 12. A fresh Game per
    // seed keeps an overlay from one round out of the next.
    for (std::uint64_t seed = 1; seed <= 12 && kinds.size() < 2; ++seed) {
        Game g(seed);
        g.seconds(1.5f);
        g.watchAndClose();
        ASSERT_EQ(g.overlays(), 1) << "seed " << seed;
        kinds.insert(g.count("CanvasBonusExp(Clone)") ? "exp" : "money");
    }
    EXPECT_EQ(kinds.size(), 2u);
}

TEST(BonusCycle, TapsCountDoubleUnderTheExpOverlay) {
    Game g;
    g.frames(1);
    auto cents = [&] { return g.s.get("PriceUI", "priceGasCent").get<int>(); };
    // The point is well away from the offer's button at (950, 1594), so the tap goes to the price
    // and starts no video.
    g.s.ok({{"op", "tap"}, {"x", 300}, {"y", 1500}});
    EXPECT_EQ(cents(), 1);
    g.s.ok({{"op", "call"}, {"object", "BonusGrant"}, {"operation", "MyBonusExp"}});
    g.s.ok({{"op", "tap"}, {"x", 300}, {"y", 1500}});
    // The first tap gave 1 and the tap under the overlay adds 2, so 1 + 2 = 3.
    EXPECT_EQ(cents(), 3);
}

TEST(BonusCycle, UniqueBonusSpawnsNothingWhileAnOverlayRunsButTheDirectOnesDo) {
    Game g;
    g.frames(1);
    // The frame after the call lets a spawned overlay appear before it is counted.
    auto call = [&](const char* op) {
        g.s.ok({{"op", "call"}, {"object", "BonusGrant"}, {"operation", op}});
        g.frames(1);
    };
    call("MyUniqueBonus");
    EXPECT_EQ(g.overlays(), 1);
    call("MyUniqueBonus");
    EXPECT_EQ(g.overlays(), 1);
    call("MyBonusExp");
    call("MyBonusMoney");
    EXPECT_EQ(g.overlays(), 3);
}

TEST(BonusCycle, ALoadFailureLeavesADeadOfferForTheRun) {
    Game g;
    g.frames(1); // the banner has loaded; the offer is up and loads next frame
    g.ads("fail-next-load");
    // Twice the 1.5 s after which other tests find the offer loaded, so an unloaded state here
    // means the load failed, not that it is slow.
    g.seconds(3);
    EXPECT_EQ(g.ads("state")["loaded"], false);
    g.tapOffer();
    g.seconds(5);
    EXPECT_EQ(g.ads("state")["showing"], false);
    EXPECT_EQ(g.count("CanvasRewarded(Clone)"), 1);
    EXPECT_TRUE(g.log().empty());
}

TEST(BonusCycle, AShowFailureIsLoggedWithItsMessageAndTheOfferStays) {
    Game g;
    g.seconds(1.5f);
    g.log();
    g.ads("fail-next-show");
    g.tapOffer();
    g.frames(1);
    auto lines = g.log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("HandleRewardedAdFailedToShow event received with message: ", 0), 0u);
    // Asks for some text after the prefix without fixing its wording.
    EXPECT_GT(lines[0].size(),
              std::string("HandleRewardedAdFailedToShow event received with message: ").size());
    EXPECT_EQ(g.count("CanvasRewarded(Clone)"), 1);
    EXPECT_EQ(g.overlays(), 0);
}

TEST(BonusCycle, TheBannerIsRequestedOnceAfterTheClientIsInitialised) {
    Game g;
    g.seconds(10);
    json st = g.ads("state");
    EXPECT_EQ(st["bannerShown"], true);
    std::vector<std::string> calls = st["calls"];
    // Returns how many calls start with the prefix and the index of the first, or -1 for none.
    // With calls "initialize", "createBanner", "loadBanner", the prefix "createBanner" gives {1,
    // 1}. The counts are checked before the order because a missing "initialize" would give -1 and
    // pass the comparison.
    auto at = [&](const std::string& prefix) {
        int n = 0, first = -1;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(prefix, 0) == 0) n++, first = first < 0 ? static_cast<int>(i) : first;
        return std::pair{n, first};
    };
    EXPECT_EQ(at("initialize").first, 1);
    EXPECT_EQ(at("createBanner").first, 1);
    EXPECT_EQ(at("loadBanner").first, 1);
    EXPECT_LT(at("initialize").second, at("createBanner").second);
}

TEST(BonusCycle, CarsPayDoubleUnderTheMoneyOverlay) {
    // Both runs use the same seed and the same frames and seconds, so the bonus is the one
    // difference between them. The 40 s lie well inside the overlay's two minutes.
    Game plain, doubled;
    plain.frames(1);
    doubled.frames(1);
    doubled.s.ok({{"op", "call"}, {"object", "BonusGrant"}, {"operation", "MyBonusMoney"}});
    plain.seconds(40);
    doubled.seconds(40);
    const long long cars = plain.s.get("PriceUI", "totalCars");
    // Without a paying car both sums could be 0, and 0 == 2 * 0 would prove nothing.
    ASSERT_GT(cars, 0) << "no car paid in 40 s";
    EXPECT_EQ(doubled.s.get("PriceUI", "totalCars"), cars) << "the same traffic in both runs";
    EXPECT_EQ(doubled.s.get("PriceUI", "myMoney").get<long long>(),
              2 * plain.s.get("PriceUI", "myMoney").get<long long>());
}
