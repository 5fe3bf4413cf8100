// The house advertising client: when its events come, what the player can
// tap while its video is on screen, and its failure switches.
#include "platform/ads/LocalAdsClient.h"
#include "platform/Registry.h"
#include "platform/ui/TextLabel.h"
#include "support/TestGame.h"

#include <string>
#include <vector>

using namespace roadside;

namespace {

// Drives the house advertising client through a small scene and records what it raises. A test
// calls the client, runs frames of game time, then compares the recorded list of events with the
// expected one, so order and number both count. The fixture also checks that events come at a
// frame's start and not from inside the call that caused them. Taps go through the engine's input
// queue, and this counter, shared by the tests and therefore reset in SetUp, tells whether a tap
// reached the game's board or was held back by the video.
int presses = 0;

class PressCounter final : public Component {
  public:
    void onPress() override { ++presses; }
};

// A full-screen video canvas whose close button sits in the top-right
// corner of a 540 x 960 screen: pixels (480..540, 900..960).
const char* kScene = R"({
  "objects": [
    {"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Board", "hit": [-10, -10, 20, 20], "components": [{"type": "PressCounter"}]}
  ],
  "templates": {
    "HouseAdVideo": {"components": [{"type": "Canvas", "sortOrder": 1000}], "children": [
      {"name": "Countdown", "anchor": [0.5, 0.5], "components": [{"type": "TextLabel"}]},
      {"name": "Close", "anchor": [1, 1], "position": [-30, -30, 0], "hit": [-30, -30, 60, 60]}]},
    "HouseAdBanner": {"components": [{"type": "Canvas"}]}
  }
})";

} // namespace

// Lets the scene text name PressCounter as a component type. The body is empty because the
// component has no fields to read.
ROADSIDE_COMPONENT(PressCounter, c) {}

class LocalAds : public ::testing::Test {
  protected:
    void SetUp() override {
        presses = 0;
        game.load(kScene);
        game.engine.input().setScreenSize({540, 960});
        ad = ads.createRewardedAd("unit-r");
        ad->events.loaded = [this] { note("loaded"); };
        ad->events.failedToLoad = [this](const AdError& e) { note("failedToLoad " + e.message); };
        ad->events.opening = [this] { note("opening"); };
        ad->events.failedToShow = [this](const AdError& e) { note("failedToShow " + e.message); };
        ad->events.userEarnedReward = [this](const AdReward& r) {
            note("earned " + std::to_string(r.amount) + " " + r.type);
        };
        ad->events.closed = [this] { note("closed"); };
    }
    void note(std::string what) {
        // Events are raised at frame start: before any component runs.
        EXPECT_TRUE(inFrameStart) << what << " raised from inside a call";
        events.push_back(std::move(what));
    }
    // Runs frames of 0.1 s; events may only arrive at their start.
    void run(float seconds) {
        // The small slack absorbs rounding in the repeated addition of 0.1f. Without it a sum
        // landing just under the limit would run one frame too many and shift the timing checks.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
            inFrameStart = true;
            game.engine.frame(0.1f);
        }
    }
    // Any event raised while f runs finds the flag down and fails the check in note(), which is
    // how a callback made straight from load or show is caught.
    void call(const std::function<void()>& f) {
        inFrameStart = false;
        f();
        inFrameStart = true;
    }
    // Press and release are queued together and handled by the single frame that follows. That
    // frame also raises whatever events were due.
    void tap(Vec2 p) {
        game.engine.input().queueDown(p);
        game.engine.input().queueUp(p);
        run(0.1f);
    }
    void loadAndShow() {
        call([&] { ad->load(AdRequest{}); });
        // Loading takes about one second, so 1.1 s leaves a frame to spare. The 0.1 s after the
        // show call is the one frame that delivers the opening event.
        run(1.1f);
        ASSERT_TRUE(ad->isLoaded());
        call([&] { ad->show(); });
        run(0.1f);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the ad
    // goes before the client that made it, and the client before the engine it refers to.
    test::TestGame game;
    LocalAdsClient ads{game.engine};
    std::unique_ptr<RewardedAd> ad;
    std::vector<std::string> events;
    bool inFrameStart = true;
};

TEST_F(LocalAds, LoadsAfterAboutASecondOfGameClock) {
    call([&] { ad->load(AdRequest{}); });
    EXPECT_TRUE(events.empty());
    run(0.9f);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(events.empty());
    run(0.2f);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    call([&] { ad->load(AdRequest{}); }); // a loaded video stays as it is
    run(2);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAds, WatchedToTheEndEarnsOneBonusThenClosesOnTheButton) {
    loadAndShow();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(ad->isLoaded()) << "a shown video is used up";
    ASSERT_NE(game.scene().find("HouseAdVideo(Clone)"), nullptr);
    run(ads.videoLength);
    // std::to_string prints a floating-point amount with six decimals, hence 1.000000.
    EXPECT_EQ(events.back(), "earned 1.000000 bonus");
    EXPECT_EQ(game.scene().findPath("HouseAdVideo(Clone)/Countdown")->get<TextLabel>()->text,
              "Reward earned");
    // The anchor [1, 1] is the corner (540, 960), and the offset of -30 on both axes puts the
    // button's centre at (510, 930).
    tap({510, 930}); // the close button
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "earned 1.000000 bonus", "closed"}));
    EXPECT_FALSE(ads.showing());
    run(0.1f);
    // The client stops showing at once, but the canvas object needs a further frame to leave the
    // scene.
    EXPECT_EQ(game.scene().find("HouseAdVideo(Clone)"), nullptr);
}

TEST_F(LocalAds, ClosingEarlyRaisesClosedWithoutReward) {
    loadAndShow();
    EXPECT_EQ(game.scene().findPath("HouseAdVideo(Clone)/Countdown")->get<TextLabel>()->text,
              std::to_string(static_cast<int>(ads.videoLength)));
    call([&] { EXPECT_TRUE(ads.tapClose()); });
    EXPECT_EQ(events.back(), "opening") << "closed waits for the frame start";
    run(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    // Runs past the moment the reward would have come, to show that closing also ended the
    // countdown.
    run(ads.videoLength);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(ads.tapClose());
}

TEST_F(LocalAds, TakesThePointerOnlyWhileTheVideoIsOnScreen) {
    tap({100, 100});
    EXPECT_EQ(presses, 1);
    loadAndShow();
    tap({100, 100}); // on the clip, not the close button
    EXPECT_EQ(presses, 1);
    // The game's own input must not see the press either, not only the board's hit area.
    EXPECT_FALSE(game.engine.input().buttonDown());
    EXPECT_TRUE(ads.showing());
    // Press on the button, release elsewhere: not a close.
    game.engine.input().queueDown({510, 930});
    // The press is inside the button and the release outside it, so both ends of a tap have to hit
    // the button to close the video.
    game.engine.input().queueUp({100, 100});
    run(0.1f);
    EXPECT_TRUE(ads.showing());
    tap({510, 930});
    EXPECT_FALSE(ads.showing());
    tap({100, 100});
    EXPECT_EQ(presses, 2);
}

TEST_F(LocalAds, FailSwitchesAffectOnlyTheNextCall) {
    ads.failNextLoad();
    call([&] { ad->load(AdRequest{}); });
    run(1.1f);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(events,
              std::vector<std::string>{std::string("failedToLoad ") + LocalAdsClient::kFailedLoadMessage});

    auto second = ads.createRewardedAd("unit-r");
    // Called without call(), which is harmless here because this ad has no handlers yet; its
    // loaded event therefore adds nothing to the list.
    second->load(AdRequest{});
    run(1.1f);
    EXPECT_TRUE(second->isLoaded());

    events.clear();
    ads.failNextShow();
    // Handlers belong to each ad, so the second one borrows copies of the first one's to write
    // into the same list.
    second->events.failedToShow = ad->events.failedToShow;
    second->events.opening = ad->events.opening;
    call([&] { second->show(); });
    run(0.1f);
    EXPECT_EQ(events,
              std::vector<std::string>{std::string("failedToShow ") + LocalAdsClient::kFailedShowMessage});
    EXPECT_TRUE(second->isLoaded()) << "a failed show leaves the video loaded";
    call([&] { second->show(); });
    run(0.1f);
    EXPECT_EQ(events.back(), "opening");
    // Not loaded, or another video on screen: the show fails with a reason.
    call([&] { ad->show(); });
    run(0.1f);
    // Both reasons hold here, as the first ad's load failed and the second ad is on screen. The
    // busy message wins.
    EXPECT_EQ(events.back(), std::string("failedToShow ") + LocalAdsClient::kBusyMessage);
}

TEST_F(LocalAds, ADestroyedVideoRaisesNothingMoreAndGivesThePointerBack) {
    loadAndShow();
    ads.finishVideo();
    ad.reset(); // its earned-reward event was due at the next frame start
    run(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(game.scene().find("HouseAdVideo(Clone)"), nullptr);
    tap({100, 100});
    // The first tap to reach the board: the ad was destroyed without being closed, and the pointer
    // still has to come back to the game.
    EXPECT_EQ(presses, 1);
}

TEST_F(LocalAds, BannerShowsFromItsLoadUntilItsObjectGoes) {
    bool status = false;
    ads.initialize([&](const AdInitStatus& s) { status = s.ready; });
    auto banner = ads.createBanner("unit-b", BannerSize::Standard, BannerPosition::Bottom);
    banner->load(AdRequest{});
    EXPECT_FALSE(status);
    EXPECT_FALSE(ads.bannerShown());
    run(1.1f);
    EXPECT_TRUE(status);
    EXPECT_TRUE(ads.bannerShown());
    EXPECT_NE(game.scene().find("HouseAdBanner(Clone)"), nullptr);
    // The log holds calls in the order they were made, so it begins with the rewarded ad created
    // in SetUp.
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"createRewarded unit-r", "initialize",
                                                     "createBanner unit-b", "loadBanner unit-b"}));
    auto s = ads.state();
    EXPECT_EQ(s["bannerShown"], true);
    EXPECT_EQ(s["initialized"], true);
    banner.reset();
    run(0.2f);
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_EQ(game.scene().find("HouseAdBanner(Clone)"), nullptr);
}

TEST_F(LocalAds, AFailedBannerLoadShowsNoBanner) {
    ads.failNextLoad();
    auto banner = ads.createBanner("unit-b", BannerSize::Standard, BannerPosition::Bottom);
    banner->load(AdRequest{});
    // Twice the usual load time, so a banner that was merely late would be noticed.
    run(2);
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_EQ(game.scene().find("HouseAdBanner(Clone)"), nullptr);
}

TEST_F(LocalAds, ASecondClientOnTheSameEngineLeavesTheFirstItsPointer) {
    // Built after the first client and never used. Its presence alone must not take the pointer
    // away from the client whose video is showing.
    LocalAdsClient other{game.engine};
    loadAndShow(); // the first client's video
    tap({100, 100});
    EXPECT_EQ(presses, 0);
    tap({510, 930});
    EXPECT_FALSE(ads.showing());
    tap({100, 100});
    EXPECT_EQ(presses, 1);
}
