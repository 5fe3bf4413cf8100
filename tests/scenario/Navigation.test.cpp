// Screen navigation, the menu and the radio of the shipped game, driven
// through the automation protocol.
#include "platform/GameObject.h"
#include "platform/Projection.h"
#include "platform/Scene.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Camera.h"
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace roadside;
using nlohmann::json;

namespace {

// Sets the screen size and leaves the other options at their defaults. The session is built
// directly in the caller's variable, with no copy or move.
test::ProtocolSession at(Vec2 screen) {
    protocol::Options o;
    o.screen = screen;
    return test::ProtocolSession(o);
}

float cameraX(test::ProtocolSession& s) {
    return s.ok({{"op", "object"}, {"object", "Main Camera"}})["localPosition"][0].get<float>();
}

// The tests treat a read as emptying the log, so a call whose result is ignored serves to discard
// earlier lines.
std::vector<std::string> logLines(test::ProtocolSession& s) {
    return s.ok({{"op", "log"}})["lines"].get<std::vector<std::string>>();
}

// Press at `from`, hold `hold` seconds, move to `to` for a frame, release
// there (the release is evaluated in the next frame the test runs).
void drag(test::ProtocolSession& s, Vec2 from, Vec2 to, float hold = 0.3f) {
    // The default hold of 0.3 s matters: a press of 0.1 s is expected not to scroll at all. In
    // these coordinates y grows upwards, so a drag from y 400 to y 1400 is an up swipe.
    s.ok({{"op", "down"}, {"x", from.x}, {"y", from.y}});
    s.ok({{"op", "seconds"}, {"s", hold}});
    s.ok({{"op", "pointer"}, {"x", to.x}, {"y", to.y}});
    s.ok({{"op", "frames"}, {"n", 1}});
    s.ok({{"op", "up"}, {"x", to.x}, {"y", to.y}});
}

} // namespace

TEST(NavigationScenario, DragOf540PixelsLeftFromTheStationSettlesOnScreenFourAtTwoAspects) {
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{1200, 1600}}) {
        auto s = at(screen);
        ASSERT_EQ(s.startError(), "");
        s.ok({{"op", "frames"}, {"n", 2}});
        // Half the width keeps the drag on the screen at both sizes: from 540 to 0 at 1080 wide,
        // and from 600 to 60 at 1200 wide.
        const float mid = static_cast<float>(static_cast<int>(screen.x) / 2);
        s.ok({{"op", "down"}, {"x", mid}, {"y", 900}});
        s.ok({{"op", "seconds"}, {"s", 0.3}});
        s.ok({{"op", "pointer"}, {"x", mid - 540}, {"y", 900}});
        s.ok({{"op", "frames"}, {"n", 1}});
        // While the finger is down the camera follows at 0.01 unit per pixel whatever the screen
        // width, so 540 pixels left gives 5.4 units right. It goes on to exactly 6 only after the
        // release.
        EXPECT_NEAR(cameraX(s), 5.4f, 1e-4f) << screen.x;
        s.ok({{"op", "up"}, {"x", mid - 540}, {"y", 900}});
        s.ok({{"op", "seconds"}, {"s", 3}});
        EXPECT_EQ(s.get("Main Camera", "pulpitEkran"), 4) << screen.x;
        EXPECT_EQ(cameraX(s), 6.0f) << screen.x;
        const float ortho = s.get("Main Camera", "orthographicSize").get<float>();
        // The orthographic size is half the view's height. For 1080 x 1920 that is 6 / 1080 * 0.5
        // * 1920 = 5.33, and for 1200 x 1600 it is 4.
        EXPECT_FLOAT_EQ(ortho, 6.0f / screen.x * 0.5f * screen.y) << "6 units wide at " << screen.x;
    }
}

TEST(NavigationScenario, QuickFlicksNeverScrollAndTwoFingersDoNothing) {
    auto s = at({1080, 1920});
    s.ok({{"op", "frames"}, {"n", 2}});
    // Gives the view room to scroll down, so the zero speed below comes from the short press and
    // not from a limit already reached.
    s.set("Main Camera", "yMax", -13.2, "swipTouch");
    s.ok({{"op", "down"}, {"x", 540}, {"y", 300}});
    s.ok({{"op", "seconds"}, {"s", 0.1}});
    s.ok({{"op", "up"}, {"x", 540}, {"y", 1500}});
    s.ok({{"op", "seconds"}, {"s", 1}});
    EXPECT_EQ(s.get("Main Camera", "speedTransformUp"), 0);
    // Clears the log so that the last check speaks for the two-finger gesture alone.
    logLines(s);

    s.ok({{"op", "touches"}, {"n", 2}});
    s.ok({{"op", "down"}, {"x", 540}, {"y", 900}});
    s.ok({{"op", "seconds"}, {"s", 0.5}});
    s.ok({{"op", "pointer"}, {"x", 40}, {"y", 1700}});
    s.ok({{"op", "seconds"}, {"s", 0.2}});
    s.ok({{"op", "up"}, {"x", 40}, {"y", 1700}});
    s.ok({{"op", "seconds"}, {"s", 1}});
    EXPECT_EQ(cameraX(s), 0);
    EXPECT_EQ(s.get("Main Camera", "pulpitEkran"), 3);
    EXPECT_TRUE(logLines(s).empty()) << "no swipe was evaluated";
}

TEST(NavigationScenario, MenuPansAndLinksOpenOncePerPress) {
    auto s = at({1080, 1920});
    s.ok({{"op", "seconds"}, {"s", 3}});
    EXPECT_GE(s.ok({{"op", "object"}, {"object", "MenuCamera"}})["localPosition"][0].get<float>(), 5.5f);
    s.ok({{"op", "event"}, {"object", "MenuCamera/Bar/ButtonSetting"}, {"event", "enter"}});
    // The camera has to cross from at least 5.5 to -5.5, past the home panel, so this wait is
    // longer than the one for the opening slide.
    s.ok({{"op", "seconds"}, {"s", 6}});
    EXPECT_LE(s.ok({{"op", "object"}, {"object", "MenuCamera"}})["localPosition"][0].get<float>(), -5.5f);
    s.ok({{"op", "click"}, {"object", "SettingsPanel/ButtonRateUs"}});
    s.ok({{"op", "click"}, {"object", "SettingsPanel/ButtonFacebook"}});
    auto opened = s.ok({{"op", "links"}})["opened"];
    // Two clicks must give exactly two links. This is an assertion because the lines below index
    // into the list.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].get<std::string>().rfind("https://", 0), 0u);
    EXPECT_NE(opened[0], opened[1]);
}

namespace {

// The pixel of the middle of a menu object's hit area.
Vec2 menuPixel(test::ProtocolSession& s, const std::string& path) {
    Engine& engine = s.engine();
    const GameObject* o = engine.scene().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    Vec3 w = o->worldPosition();
    // The hit area counts as an offset in world units from the object's position, with no scale
    // applied. An area with x -1 and w 2 has its middle at the object's own x.
    w.x += o->hitArea->x + o->hitArea->w / 2;
    w.y += o->hitArea->y + o->hitArea->h / 2;
    // Takes the first camera that shows the object's layer, since the same world point falls on
    // different pixels in the menu's and the game's views.
    for (const Camera* cam : projection::cameras(engine.scene()))
        if (cam->showsLayer(o->layer)) return projection::worldToScreen(*cam, engine.input().screenSize(), w);
    ADD_FAILURE() << "no camera shows " << path;
    return {};
}

float menuX(test::ProtocolSession& s) {
    return s.engine().scene().findPath("MenuCamera")->localPosition.x;
}

// Frames at 60 fps until the menu camera stops moving (at home a frame may
// step right and back left: rounding, not motion); the seconds it took.
float secondsToRest(test::ProtocolSession& s) {
    int frames = 0;
    // Starting one unit off makes the first comparison succeed, so at least one frame runs. The
    // loop ends after a frame that moved nothing, and that frame is taken off the result: 55
    // moving frames and a still one give 55 / 60 = 0.92 s. A camera that never rests stops at 600
    // frames and returns about 9.98 s, over any limit used below.
    for (float last = menuX(s) + 1; frames < 600 && std::abs(menuX(s) - last) > 1e-4f; ++frames) {
        last = menuX(s);
        s.ok({{"op", "frames"}, {"n", 1}});
    }
    return static_cast<float>(frames - 1) / 60.0f;
}

} // namespace

// A neighbouring panel in about a second, the far one in under two, and each
// at rest within one frame's step (0.1 unit) of its place.
TEST(NavigationScenario, TheMenuPansQuicklyAndRestsWithinAStepOfEachPanel) {
    auto s = at({390, 844});
    ASSERT_EQ(s.startError(), "");
    struct Leg {
        const char* button; // empty: the shop panel sliding in at the start
        float maxSeconds, restLow, restHigh;
    };
    // The legs run in this order and each starts where the last one rested, so the settings leg
    // crosses 11 units and the others about 5.5. At 0.1 unit a frame that is 110 frames (1.83 s)
    // and 55 frames (0.92 s), just inside the limits.
    const Leg legs[] = {
        {"", 1.0f, 5.5f, 5.6f},
        {"MenuCamera/Bar/ButtonSetting", 2.0f, -5.6f, -5.5f},
        {"MenuCamera/Bar/ButtonHome", 1.0f, -0.1f, 0.0f},
        {"MenuCamera/Bar/ButtonShop", 1.0f, 5.5f, 5.6f},
        {"MenuCamera/Bar/ButtonHome", 1.0f, -0.1f, 0.0f},
    };
    for (const Leg& leg : legs) {
        if (*leg.button) {
            // Worked out again before each tap, because the bar hangs under the menu camera and
            // its world position moves with it.
            const Vec2 p = menuPixel(s, leg.button);
            s.ok({{"op", "tap"}, {"x", p.x}, {"y", p.y}});
        }
        // A pan that never began would return 0 and pass the time limit; the range checks on the
        // resting place are what catch it.
        const float took = secondsToRest(s);
        EXPECT_LE(took, leg.maxSeconds) << leg.button;
        EXPECT_GE(menuX(s), leg.restLow) << leg.button;
        EXPECT_LE(menuX(s), leg.restHigh) << leg.button;
    }
}

TEST(NavigationScenario, RadioCyclesAndLeversFlip) {
    auto s = at({1080, 1920});
    s.ok({{"op", "frames"}, {"n", 2}});
    // The radio starts on track 1, so five presses walk through the rest and wrap from 5 back to
    // 1.
    for (int expected : {2, 3, 4, 5, 1}) {
        s.ok({{"op", "event"}, {"object", "RadioNext"}, {"event", "press"}});
        s.ok({{"op", "frames"}, {"n", 1}});
        EXPECT_EQ(s.get("Main Camera", "currentTrack"), expected);
    }
    s.ok({{"op", "event"}, {"object", "RadioPrev"}, {"event", "press"}});
    s.ok({{"op", "frames"}, {"n", 1}});
    EXPECT_EQ(s.get("Main Camera", "currentTrack"), 5) << "previous on 1 gives 5";
    EXPECT_EQ(s.ok({{"op", "object"}, {"object", "Radio/Marker"}})["localPosition"],
              json::parse("[0.3,0.12,0]"));
    // Five presses of next and one of previous log one "push" each, and nothing else may be in the
    // log.
    EXPECT_EQ(logLines(s), std::vector<std::string>(6, "push"));

    s.ok({{"op", "event"}, {"object", "LeverMusic"}, {"event", "press"}});
    EXPECT_EQ(s.get("Main Camera", "enabled", "AudioSource"), false);
    // The lever shows its state by its vertical scale, which turns negative when it is flipped.
    EXPECT_EQ(s.ok({{"op", "object"}, {"object", "LeverMusic"}})["scale"][1].get<float>(), -3.2f);
}

TEST(NavigationScenario, PressesRaiseThePriceOnlyOnTheStationScreen) {
    auto s = at({1080, 1920});
    s.ok({{"op", "frames"}, {"n", 2}});
    const int cents = s.get("PriceUI", "priceGasCent").get<int>();
    s.ok({{"op", "tap"}, {"x", 540}, {"y", 1500}});
    EXPECT_EQ(s.get("PriceUI", "priceGasCent").get<int>(), cents + 1) << "screen 3 counts";
    drag(s, {900, 1200}, {100, 1200});
    s.ok({{"op", "seconds"}, {"s", 3}});
    ASSERT_EQ(s.get("Main Camera", "pulpitEkran"), 4) << "8 units right of the station";
    // Read again after the drag, so whatever the drag's own press did to the price stays out of
    // the comparison.
    const int before = s.get("PriceUI", "priceGasCent").get<int>();
    s.ok({{"op", "tap"}, {"x", 540}, {"y", 1500}});
    // Gives a late rise time to show before the price is declared unchanged.
    s.ok({{"op", "frames"}, {"n", 2}});
    EXPECT_EQ(s.get("PriceUI", "priceGasCent").get<int>(), before) << "screen 4 does not count";
}

TEST(NavigationScenario, SlowUpSwipeWithManyDispensersScrollsToYMaxAndLeavingClimbsBack) {
    auto s = at({1080, 1920});
    // Set before the first frames run, since the camera's lower limit checked below follows from
    // the number of dispensers.
    s.set("Dystrybutory", "dystrCount", 5, "dystrybutors");
    s.ok({{"op", "frames"}, {"n", 2}});
    EXPECT_FLOAT_EQ(s.get("Main Camera", "yMax").get<float>(), -3.7f);
    for (int swipe = 0; swipe < 2; ++swipe) {
        drag(s, {540, 400}, {540, 1400});
        s.ok({{"op", "seconds"}, {"s", 2}});
    }
    const auto lines = logLines(s);
    // Both swipes are the same gesture, but a swipe is logged only while there is still room to
    // scroll, so two drags leave one line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "up swipe"), 1) << "the second finds the view at yMax";
    auto cam = s.ok({{"op", "object"}, {"object", "Main Camera"}});
    EXPECT_FLOAT_EQ(cam["localPosition"][1].get<float>(), -3.7f);
    EXPECT_EQ(cam["localPosition"][0].get<float>(), 0);

    // Drag to screen 2: the view climbs back to the top.
    drag(s, {100, 1000}, {700, 1000});
    s.ok({{"op", "seconds"}, {"s", 3}});
    cam = s.ok({{"op", "object"}, {"object", "Main Camera"}});
    EXPECT_EQ(s.get("Main Camera", "pulpitEkran"), 2);
    EXPECT_EQ(cam["localPosition"][1].get<float>(), 0);
}

TEST(NavigationScenario, TheRewardedOfferIsKeptOnShow) {
    auto s = at({1080, 1920});
    s.ok({{"op", "frames"}, {"n", 3}});
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", "CanvasRewarded(Clone)"}})["value"], 1);
    s.ok({{"op", "seconds"}, {"s", 2}});
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", "CanvasRewarded(Clone)"}})["value"], 1)
        << "only one at a time";
}

namespace {

// The reference points into the session's own scene, so it must not be used after the session is
// gone.
AudioSource& sourceOf(test::ProtocolSession& s, const std::string& path) {
    GameObject* o = s.engine().scene().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->get<AudioSource>();
}

// Buys a dispenser and the business; true when both played their purchase
// sound.
bool purchasesSound(test::ProtocolSession& s, const std::string& business) {
    // Filled up on each call, so money spent by an earlier call can't be the reason a purchase
    // fails and stays silent.
    s.set("PriceUI", "myMoney", 100000000);
    s.ok({{"op", "frames"}, {"n", 1}}); // the dispenser button reads the money in its frame step
    bool all = true;
    for (const std::string& path : {std::string("ButtonDystrybutor"), "ShopPanel/PageLeft/" + business}) {
        AudioSource& src = sourceOf(s, path);
        unsigned before = src.oneShotCount();
        s.ok({{"op", "event"}, {"object", path}, {"event", "press"}});
        s.ok({{"op", "event"}, {"object", path}, {"event", "release"}});
        // Requires exactly one new sound per purchase; two would fail as well. The loop goes on
        // after a miss, so both purchases are tried, and false means that at least one of them did
        // not sound as it should.
        all = all && src.oneShotCount() == before + 1;
    }
    return all;
}

} // namespace

TEST(NavigationScenario, SoundLeverSilencesThePurchaseSoundsAndLeavesTheMusicToTheMusicLever) {
    auto s = at({1080, 1920});
    ASSERT_EQ(s.startError(), "");
    s.ok({{"op", "frames"}, {"n", 2}});
    AudioSource& music = sourceOf(s, "Main Camera");
    // Shows that the sounds play before a lever is touched, so the later silence can be put down
    // to the lever. Each call names a different business, so no check depends on buying the same
    // one twice.
    ASSERT_TRUE(purchasesSound(s, "ButtonMyjnia"));

    s.ok({{"op", "click"}, {"object", "LeverSound"}});
    EXPECT_FALSE(purchasesSound(s, "ButtonRestaurant")) << "sound lever off";
    EXPECT_TRUE(music.audible()) << "the music plays on";

    s.ok({{"op", "click"}, {"object", "LeverSound"}});
    EXPECT_TRUE(purchasesSound(s, "ButtonBeer")) << "sound lever on again";

    s.ok({{"op", "click"}, {"object", "LeverMusic"}});
    EXPECT_FALSE(music.audible()) << "music lever off";
    EXPECT_TRUE(purchasesSound(s, "ButtonGarage")) << "the music lever leaves the sound effects";
}
