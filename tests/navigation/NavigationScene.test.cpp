// The shipped scene: the five screens fit their bands, the menu structure
// that the shop attaches to is in place, and the menu, tabs, radio and
// levers answer the pointer where they are drawn.
#include "game/navigation/buttonShop.h"
#include "game/navigation/radioPlayer.h"
#include "game/navigation/swipTouch.h"
#include "platform/Projection.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Camera.h"
#include "support/TestGame.h"

#include <string>

using namespace roadside;

namespace {

constexpr float kDt = 1.0f / 64.0f;

// GoogleTest builds a new fixture for each test, so every test loads the scene afresh and may move
// cameras freely.
struct SceneFile : ::testing::Test {
    test::TestGame game;
    // The loading is done here and not in a constructor because ASSERT needs a function returning
    // void; a failure here also skips the test body.
    void SetUp() override {
        game.engine.log().setEcho(false);
        game.engine.input().setScreenSize({1080, 1920});
        SceneData data;
        // Both calls return an error text, and an empty one means success. A failure therefore
        // prints the reason.
        ASSERT_EQ(SceneData::read(ROADSIDE_SOURCE_DIR "/assets/scene/main.json", data), "");
        ASSERT_EQ(game.engine.load(std::move(data)), "");
        game.frames(1, kDt);
    }
    GameObject& obj(const std::string& path) {
        GameObject* o = game.scene().findPath(path);
        // ASSERT cannot be used in a function that returns a value, so this only records the
        // missing path before the dereference.
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void run(float seconds) { game.frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
    // The pixel where an object's centre is drawn by the camera on `camPath`.
    Vec2 pixelOf(const std::string& path, const std::string& camPath) {
        // The result holds only for the camera's current position, so work it out after the camera
        // has come to rest and right before using it.
        return projection::worldToScreen(*obj(camPath).get<Camera>(), game.engine.input().screenSize(),
                                         obj(path).worldPosition());
    }
    // Press and release are queued together and handled within one frame.
    void tap(Vec2 p) {
        game.engine.input().queueDown(p);
        game.engine.input().queueUp(p);
        game.frames(1, kDt);
    }
    void hover(Vec2 p) {
        game.engine.input().setPointerPresent(true);
        game.engine.input().queueMove(p);
        game.frames(1, kDt);
    }
};

} // namespace

TEST_F(SceneFile, MenuStructureIsInPlace) {
    for (const char* path : {"MenuCamera", "MenuCamera/Bar/ButtonShop", "MenuCamera/Bar/ButtonHome",
                             "MenuCamera/Bar/ButtonSetting", "ShopPanel/PageLeft", "ShopPanel/PageCenter",
                             "ShopPanel/PageRight", "SettingsPanel", "SettingsPanel/ButtonFacebook"})
        EXPECT_NE(game.scene().findPath(path), nullptr) << path;
    // The panels sit at the x values where the menu camera stops, 5.5 for the shop and -5.5 for
    // settings.
    EXPECT_EQ(obj("ShopPanel").localPosition.x, 5.5f);
    EXPECT_EQ(obj("SettingsPanel").localPosition.x, -5.5f);
    EXPECT_EQ(game.scene().find("ButtonShop"), &obj("MenuCamera/Bar/ButtonShop")) << "found by name";
}

TEST_F(SceneFile, EveryScreenStaysPutOnceTheViewArrives) {
    auto* s = obj("Main Camera").get<swipTouch>();
    ASSERT_NE(s, nullptr);
    // The rest positions below are spaced by this width: screen 1 rests at -12 and screen 5 at 12.
    EXPECT_EQ(s->sceneWidth, 6);
    // Screen 1 is released at -10.5 and must settle at -12; screen 5 goes from 13.5 to 12.
    for (int screen = 1; screen <= 5; ++screen) {
        // Released a little right of the screen's rest x: the bands pick it.
        obj("Main Camera").localPosition.x = -18.0f + 6.0f * static_cast<float>(screen) + 1.5f;
        run(4);
        EXPECT_EQ(s->pulpitEkran, screen);
        // Exact equality: the view must land on the rest position, not merely come near it.
        EXPECT_EQ(obj("Main Camera").localPosition.x, s->pulpitX_Main) << "screen " << screen;
        EXPECT_EQ(s->pulpitX_Main, -18.0f + 6.0f * static_cast<float>(screen)) << "screen " << screen;
    }
}

TEST_F(SceneFile, MenuButtonsAndTabsAnswerThePointerWhereTheyAreDrawn) {
    run(3); // the menu opens on the shop
    EXPECT_GE(obj("MenuCamera").localPosition.x, 5.5f);
    // Hovering is enough to change the page; no press is sent.
    hover(pixelOf("ShopPanel/TabCenter", "MenuCamera"));
    EXPECT_FALSE(obj("ShopPanel/PageLeft").activeSelf());
    EXPECT_TRUE(obj("ShopPanel/PageCenter").activeSelf());
    EXPECT_FALSE(obj("ShopPanel/PageRight").activeSelf());
    // The bar is a child of the menu camera and travels with it, so its buttons stay reachable
    // wherever the menu has panned. Choosing settings stores 3 in the shop button's numberMenu.
    hover(pixelOf("MenuCamera/Bar/ButtonSetting", "MenuCamera"));
    EXPECT_EQ(obj("MenuCamera/Bar/ButtonShop").get<buttonShop>()->numberMenu, 3);
    run(6);
    EXPECT_LE(obj("MenuCamera").localPosition.x, -5.5f);
}

TEST_F(SceneFile, RadioButtonsAndLeversOnScreenFiveAnswerTaps) {
    // Inside the band of screen 5, whose rest x is 12. The ASSERT below guards the taps, which
    // need that screen in view.
    obj("Main Camera").localPosition.x = 11;
    run(4);
    ASSERT_EQ(obj("Main Camera").get<swipTouch>()->pulpitEkran, 5);
    auto* radio = obj("Main Camera").get<radioPlayer>();
    auto* music = obj("Main Camera").get<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    tap(pixelOf("RadioNext", "Main Camera"));
    // One more frame, so the radio has updated after the press whatever the order of work within
    // the tap's own frame.
    game.frames(1, kDt);
    EXPECT_EQ(radio->currentTrack, 2);
    EXPECT_EQ(music->clip.name, "radio_2");
    tap(pixelOf("RadioPrev", "Main Camera"));
    game.frames(1, kDt);
    EXPECT_EQ(radio->currentTrack, 1);
    EXPECT_EQ(obj("Radio/Marker").localPosition, (Vec3{-0.3f, 0.12f, 0}));

    tap(pixelOf("LeverMusic", "Main Camera"));
    EXPECT_FALSE(music->enabled);
    EXPECT_FLOAT_EQ(obj("LeverMusic").localScale.y, -3.2f);
    // The second tap enables the source again, so the audio lever below is tested on a working
    // one.
    tap(pixelOf("LeverMusic", "Main Camera"));
    EXPECT_TRUE(music->enabled);
    tap(pixelOf("LeverAudio", "Main Camera"));
    EXPECT_TRUE(music->paused());
    // One "push" for each radio button; the three lever taps log nothing.
    EXPECT_EQ(game.engine.log().drain(), (std::vector<std::string>{"push", "push"}));
}
