// The menu panel: panning to shop, home and settings, the tabs and their
// pages, the tint feedback, and the link buttons.
#include "game/navigation/Bookmark.h"
#include "game/navigation/GameLinks.h"
#include "game/navigation/LinkButton.h"
#include "game/navigation/MenuPositionButton.h"
#include "game/navigation/buttonShop.h"
#include "platform/LinkOpener.h"
#include "platform/RecordingLinkOpener.h"
#include "platform/ui/Graphic.h"
#include "support/TestGame.h"

#include <cmath>
#include <string>

using namespace roadside;

namespace {

// A power of two, so the frame time is exact in binary: 64 frames add up to exactly one second,
// and one step at 2 units/s is exactly 0.03125.
constexpr float kDt = 1.0f / 64.0f;

// A small menu built from inline scene text. Tests call the pointer and press handlers directly,
// then run frames to see the effect.
struct Menu {
    test::TestGame game;
    RecordingLinkOpener links;

    // buttonShopFields is pasted into the component's JSON straight after "myCam", so it must
    // start with a comma, as in ,"speedTransform":3. With withShop false the whole ButtonShop
    // object is left out.
    explicit Menu(const std::string& buttonShopFields = "", bool withShop = true) {
        game.engine.log().setEcho(false);
        // Set before any button can be pressed, so links land in the recorder's `opened` list.
        game.engine.services().links = &links;
        std::string shop = withShop ? R"({"name":"ButtonShop","components":[{"type":"Image"},
                {"type":"buttonShop","myCam":"MenuCam")" +
                                          buttonShopFields + "}]},"
                                    : "";
        // Page L starts active, C and R inactive. Each button lists its Image first and its
        // behaviour last, an order that comp() depends on.
        game.load(R"({"objects":[{"name":"MenuCam"},)" + shop + R"(
            {"name":"ButtonHome","components":[{"type":"Image"},{"type":"buttonHome"}]},
            {"name":"ButtonSetting","components":[{"type":"Image"},{"type":"buttonSetting"}]},
            {"name":"Pages","children":[{"name":"L"},{"name":"C","active":false},{"name":"R","active":false}]},
            {"name":"TabL","components":[{"type":"Image"},{"type":"bookmarkLeft","keyLeft":"Pages/L","keyCenter":"Pages/C","keyRight":"Pages/R"}]},
            {"name":"TabC","components":[{"type":"Image"},{"type":"bookmarkCenter","keyLeft":"Pages/L","keyCenter":"Pages/C","keyRight":"Pages/R"}]},
            {"name":"TabR","components":[{"type":"Image"},{"type":"bookmarkRight","keyLeft":"Pages/L","keyCenter":"Pages/C","keyRight":"Pages/R"}]},
            {"name":"Facebook","components":[{"type":"Image"},{"type":"buttonFacebook"}]},
            {"name":"RateUs","components":[{"type":"Image"},{"type":"buttonRateUs"}]}]})");
        // This frame already moves the camera one step, so tests do not begin at x 0 when there is
        // a shop button.
        game.frames(1, kDt);
    }
    GameObject& obj(const std::string& path) { return *game.scene().findPath(path); }
    // Takes the last component, which is the behaviour behind the Image. The object must have at
    // least one, so MenuCam does not qualify.
    Component& comp(const std::string& path) { return *obj(path).components().back(); }
    Color color(const std::string& path) { return obj(path).get<Graphic>()->color; }
    float camX() { return obj("MenuCam").localPosition.x; }
    // Adding 0.5 rounds to the nearest whole frame: run(3) is 192 frames.
    void run(float seconds) { game.frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
};

} // namespace

TEST(MenuButtons, MenuPansAtSpeedTransformToEachPosition) {
    Menu m;
    EXPECT_FLOAT_EQ(m.camX(), 2 * kDt) << "starts toward the shop at 2 units/s";
    // The 5.5 units take 176 steps of 0.03125, so 192 more frames leave time to show that the
    // camera stays there.
    m.run(3);
    EXPECT_GE(m.camX(), 5.5f) << "stops at or just past the shop";
    EXPECT_LT(m.camX(), 5.5f + 2 * kDt);
    // Kept because the stop may lie up to one step past 5.5, and the next check measures a
    // distance from it.
    const float atShop = m.camX();
    m.comp("ButtonSetting").onPointerEnter();
    m.game.frames(1, kDt);
    EXPECT_FLOAT_EQ(atShop - m.camX(), 2 * kDt);
    // From shop to settings is 11 units, 5.5 s at this speed.
    m.run(6);
    EXPECT_LE(m.camX(), -5.5f);
    EXPECT_GT(m.camX(), -5.5f - 2 * kDt);
    m.comp("ButtonHome").onPointerEnter();
    m.run(4);
    // Home is reached from the left here, so x rises towards 0. The lower bound allows one step,
    // plus a little for rounding.
    EXPECT_LE(m.camX(), 0) << "home comes to rest within one step below 0";
    EXPECT_GT(m.camX(), -2 * kDt - 1e-6f);
    m.comp("ButtonShop").onPointerEnter();
    m.run(4);
    EXPECT_GE(m.camX(), 5.5f);
}

TEST(MenuButtons, ShopButtonLeavesTheMenuWhereItIsWhenAlreadyAtTheShop) {
    Menu m(R"(,"speedTransform":3)");
    // Past the 5.5 stop. At speed 3 a pan would shift the camera by 3 units within the second, so
    // any movement would show.
    m.obj("MenuCam").localPosition.x = 6;
    m.comp("ButtonShop").onPointerEnter();
    m.run(1);
    EXPECT_EQ(m.camX(), 6);
}

TEST(MenuButtons, HomeWithoutAShopButtonOnlyTints) {
    // With no buttonShop in the scene nothing pans the camera, but the hover tint must still work.
    Menu m("", false);
    m.comp("ButtonHome").onPointerEnter();
    m.run(1);
    EXPECT_EQ(m.camX(), 0);
    EXPECT_EQ(m.color("ButtonHome"), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(MenuButtons, EnteringATabShowsItsPageOnly) {
    Menu m;
    struct Case {
        const char* tab;
        bool l, c, r;
    };
    // L is already showing, so the first case is C. R comes up twice, once after C and once after
    // L, to show that the result does not depend on the page before.
    for (Case k : {Case{"TabC", false, true, false}, Case{"TabR", false, false, true},
                   Case{"TabL", true, false, false}, Case{"TabR", false, false, true}}) {
        m.comp(k.tab).onPointerEnter();
        EXPECT_EQ(m.obj("Pages/L").activeSelf(), k.l) << k.tab;
        EXPECT_EQ(m.obj("Pages/C").activeSelf(), k.c) << k.tab;
        EXPECT_EQ(m.obj("Pages/R").activeSelf(), k.r) << k.tab;
        m.comp(k.tab).onPointerExit();
    }
}

TEST(MenuButtons, HoveringFadesUnclampedAndLeavingRestoresWhite) {
    for (const char* button : {"ButtonShop", "ButtonHome", "ButtonSetting", "TabL", "TabC", "TabR"}) {
        // A new menu per button, so no tint or pan carries over from the last one.
        Menu m;
        Component& c = m.comp(button);
        c.onPointerEnter();
        EXPECT_EQ(m.color(button), (Color{0.5f, 0.5f, 0.5f, 1})) << button;
        for (int i = 0; i < 80; ++i) {
            c.onPointerOver();
            m.game.frames(1, kDt);
        }
        // The fade uses the frame time of the frame before each call; 80 calls
        // after 80 frames of 1/64 s cover 1.25 s.
        Color f = m.color(button);
        // 1 - 1.25 gives alpha -0.25, while red below goes from 0.5 to 0.375.
        EXPECT_NEAR(f.a, 1 - 80 * kDt, 1e-4) << button << ": alpha falls 1 per second, below 0";
        EXPECT_NEAR(f.r, 0.5f - 0.1f * 80 * kDt, 1e-4) << button;
        // Compared exactly, because the fade must leave green and blue untouched.
        EXPECT_EQ(f.g, 0.5f) << button;
        EXPECT_EQ(f.b, 0.5f) << button;
        c.onPointerExit();
        EXPECT_EQ(m.color(button), kWhite) << button;
    }
}

TEST(MenuButtons, LinkButtonsOpenTheirLinkOncePerPress) {
    Menu m;
    Component& fb = m.comp("Facebook");
    Component& rate = m.comp("RateUs");
    fb.onPress();
    EXPECT_EQ(m.color("Facebook"), (Color{0.5f, 0.5f, 0.5f, 1}));
    m.run(1); // held: nothing more opens
    fb.onRelease();
    EXPECT_EQ(m.color("Facebook"), kWhite);
    rate.onPress();
    rate.onRelease();
    // ASSERT, since the lines below index the list. A count of 2 also shows that neither holding
    // nor releasing opened a link again.
    ASSERT_EQ(m.links.opened.size(), 2u);
    EXPECT_TRUE(isWebLink(kSocialPageLink) && isWebLink(kStorePageLink)) << "the build sets both links";
    EXPECT_EQ(m.links.opened[0], kSocialPageLink);
    EXPECT_EQ(m.links.opened[1], kStorePageLink);
}

TEST(MenuButtons, OnlyHttpLinksAreOpenedOthersAreRefusedAndLogged) {
    struct Case {
        const char* url;
        bool opened;
    };
    for (Case c :
         {Case{"https://example.org/page", true}, Case{"HTTP://example.org", true},
          Case{"http://example.org/a?b=c&d=e", true}, Case{"", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"https://", false}, Case{"https:///path", false},
          Case{"https://exa mple.org", false}, Case{"https://example.org/\"$(rm)\"", false},
          Case{"-https://example.org", false}, Case{"ftp://example.org", false}}) {
        Menu m;
        // Called directly because the button's own link is set by the build and could not cover
        // these cases.
        openGameLink(m.comp("Facebook"), c.url);
        EXPECT_EQ(m.links.opened.size(), c.opened ? 1u : 0u) << c.url;
        // A refusal logs exactly one line. The opened cases expect none, so loading the menu must
        // log nothing either.
        auto lines = m.game.engine.log().drain();
        EXPECT_EQ(lines.size(), c.opened ? 0u : 1u) << c.url;
    }
}
