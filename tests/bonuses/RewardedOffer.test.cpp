// The rewarded-video offer from its load to the bonus it asks for, its
// failures, and the sample video and banner components.
#include "bonuses/BonusFixture.h"
#include "game/bonuses/AdUnits.h"
#include "game/bonuses/adSenseRewarded.h"
#include "game/bonuses/adSenseVideo.h"
#include "game/station/priceUp.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

using namespace roadside;

namespace {

// Takes the rewarded offer through spawn, load, tap, show and close on a local ads client, and
// reads the outcome from the log, the scene and the client's call list. Ad events reach their
// handlers at a frame start and not inside the call, so the tests run frames after a tap or a
// close before they look. The load takes time too: it is still open at 0.5 s and done by 1.2 s, so
// a tap that should show a video comes after that. The sample video and the banner go through the
// same client in scenes of their own.
Image* icon(test::BonusGame& g) {
    return g.scene().findPath("CanvasRewarded(Clone)/Button/Icon")->get<Image>();
}

} // namespace

// The grey level falls by 0.5 a second for one second, then climbs back at the same rate. At
// 100.25 s the phase is 0.25 s, so the level is 1 - 0.125 = 0.875.
TEST(adSenseRewarded, PulseIsATriangleFromWhiteToMidGreyWithAPeriodOfTwoSeconds) {
    const std::pair<float, float> cases[] = {{0, 1}, {0.5f, 0.75f}, {1, 0.5f},        {1.5f, 0.75f},
                                             {2, 1}, {3, 0.5f},     {100.25f, 0.875f}};
    for (auto [t, v] : cases) {
        Color c = adSenseRewarded::pulse(t);
        EXPECT_FLOAT_EQ(c.r, v) << "t=" << t;
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.r, c.b);
        EXPECT_EQ(c.a, 1);
    }
}

TEST(adSenseRewarded, ClosingTheVideoGrantsOneOverlayAndRemovesTheOffer) {
    test::BonusGame game;
    game.spawn("CanvasRewarded");
    // The pulse gives greys only, so a colour with three different channels cannot come from it.
    // As long as the icon still has this colour, nothing has written to it.
    const Color marker{0.1f, 0.2f, 0.3f, 1};
    icon(game)->color = marker;
    game.run(0.5f);
    EXPECT_EQ(icon(game)->color, marker) << "no pulse before the video is loaded";
    game.run(0.7f);
    EXPECT_TRUE(game.logged("HandleRewardedAdLoaded event received"));
    EXPECT_NE(icon(game)->color, marker);
    // The expected colour comes from the engine clock as the last frame left it, so no frame may
    // run between that frame and this line.
    EXPECT_EQ(icon(game)->color, adSenseRewarded::pulse(game.engine.clock().time()));

    game.tapCentre(); // the offer's button
    EXPECT_TRUE(game.ads.showing());
    EXPECT_FALSE(game.logged("HandleRewardedAdOpening event received")) << "raised at the next frame start";
    game.run(0.1f);
    EXPECT_TRUE(game.logged("HandleRewardedAdOpening event received"));
    // The video is closed long before its end. The overlay checked below therefore hangs on the
    // close event, not on the earned-reward event.
    game.ads.tapClose(); // at once: no earned-reward event
    game.run(0.1f);
    EXPECT_TRUE(game.logged("HandleRewardedAdClosed event received"));
    EXPECT_FALSE(game.logged("HandleRewardedAdRewarded event received for 1 bonus"));
    // The station turned the flag into an overlay in the same frame.
    EXPECT_FALSE(game.scene().find("PriceUI")->get<priceUp>()->adRewardedTest);
    // Either overlay may be drawn, so the two counts are added and the sum must be one.
    EXPECT_EQ(game.count("CanvasBonusExp(Clone)") + game.count("CanvasBonusMoney(Clone)"), 1);
    EXPECT_NE(game.scene().find("CanvasRewarded(Clone)"), nullptr) << "the offer stays 0.3 s";
    game.run(0.3f);
    EXPECT_EQ(game.scene().find("CanvasRewarded(Clone)"), nullptr);
}

TEST(adSenseRewarded, EveryHandlerWritesItsExactLine) {
    test::BonusGame game;
    game.spawn("CanvasRewarded");
    game.run(1.2f);
    // Fails one show only and keeps the loaded video, which is why the second tap below can still
    // open it.
    game.ads.failNextShow();
    game.tapCentre();
    game.tapCentre(); // still loaded: tries again
    // Playing the video to its end brings the earned-reward line, which has to come before the
    // line for the close.
    game.ads.finishVideo();
    game.run(0.1f);
    game.ads.tapClose();
    game.run(0.1f);
    // Comparing the whole drained log also catches an extra line, a repeated one or a wrong order.
    EXPECT_EQ(
        game.engine.log().drain(),
        (std::vector<std::string>{"HandleRewardedAdLoaded event received",
                                  std::string("HandleRewardedAdFailedToShow event received with message: ") +
                                      LocalAdsClient::kFailedShowMessage,
                                  "HandleRewardedAdOpening event received",
                                  "HandleRewardedAdRewarded event received for 1 bonus",
                                  "HandleRewardedAdClosed event received"}));
    EXPECT_EQ(game.ads.calls()[0], std::string("createRewarded ") + ad_units::kRewarded);
}

TEST(adSenseRewarded, ALoadFailureLeavesADeadOffer) {
    test::BonusGame game;
    // Must be set before the spawn, because the offer asks for its video without any tap.
    game.ads.failNextLoad();
    game.spawn("CanvasRewarded");
    const Color marker{0.1f, 0.2f, 0.3f, 1};
    icon(game)->color = marker;
    game.run(3);
    game.tapCentre();
    game.run(1);
    EXPECT_EQ(icon(game)->color, marker);
    EXPECT_FALSE(game.ads.showing());
    EXPECT_TRUE(game.engine.log().pending().empty()) << "a load failure writes nothing";
    EXPECT_NE(game.scene().find("CanvasRewarded(Clone)"), nullptr);
}

TEST(adSenseRewarded, WithoutThePriceBoardTheCloseGrantsNothingAndTheOfferStays) {
    // The scene has no PriceUI to take the grant, and the offer's template has no button or icon.
    test::BonusGame game(R"({"objects": [], "templates": {
        "CanvasRewarded": {"components": [{"type": "Canvas"}, {"type": "adSenseRewarded"}]}}})");
    game.spawn("CanvasRewarded");
    game.run(1.2f);
    // Stands in for the tap on the button, which this template lacks.
    game.scene().find("CanvasRewarded(Clone)")->get<adSenseRewarded>()->GameOver();
    game.run(0.1f);
    game.ads.tapClose();
    // One second is well past the 0.3 s after which a granted offer disappears, so an offer still
    // present now was not just waiting to go.
    game.run(1);
    EXPECT_TRUE(game.logged("HandleRewardedAdClosed event received"));
    EXPECT_NE(game.scene().find("CanvasRewarded(Clone)"), nullptr);
}

TEST(adSenseVideo, ShowsTheSampleUnitAndOnlyLogsItsClose) {
    // The sample component sits on a scene object from the start, so its load begins without a
    // spawn.
    test::BonusGame game(R"({"objects": [
        {"name": "PriceUI", "components": [{"type": "TextLabel"}, {"type": "priceUp"}]},
        {"name": "Sample", "components": [{"type": "adSenseVideo"}]}]})");
    game.run(1.2f);
    auto* video = game.scene().find("Sample")->get<adSenseVideo>();
    video->GameOver();
    game.run(0.1f);
    game.ads.tapClose();
    game.run(1);
    EXPECT_EQ(game.engine.log().drain(), (std::vector<std::string>{"HandleRewardedAdLoaded event received",
                                                                   "HandleRewardedAdOpening event received",
                                                                   "HandleRewardedAdClosed event received"}));
    EXPECT_FALSE(game.scene().find("PriceUI")->get<priceUp>()->adRewardedTest);
    EXPECT_NE(game.scene().find("Sample"), nullptr);
    EXPECT_EQ(game.ads.calls()[0], std::string("createRewarded ") + ad_units::kRewardedSample);
    // The close used up the one loaded video and no new load follows it, so a second call opens
    // nothing.
    video->GameOver(); // used up: nothing to show
    game.run(0.1f);
    EXPECT_FALSE(game.ads.showing());
}

TEST(adBanner, InitialisesTheClientThenRequestsTheBannerOncePerRun) {
    test::BonusGame game(R"({"objects": [{"name": "Banner", "components": [{"type": "adBanner"}]}]})");
    // Five seconds hold many frames. The exact call list below shows that none of them asks for
    // the banner again.
    game.run(5);
    const std::string unit = ad_units::kBanner;
    EXPECT_EQ(game.ads.calls(),
              (std::vector<std::string>{"initialize", "createBanner " + unit, "loadBanner " + unit}));
    EXPECT_TRUE(game.ads.bannerShown());
}
