// Press feedback: the shipped game's purchase buttons, which the frame step
// retints every frame, show a press in the frame drawn after it, also when
// the press and the release fall into one frame; plain UI buttons shade.
#include "platform/GameObject.h"
#include "platform/Projection.h"
#include "platform/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "support/ProtocolSession.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

using namespace roadside;

namespace {

constexpr Color kPressed{1, 1, 1, 100.0f / 255.0f};

// The middle of an object's hit area on screen, through the camera that
// shows its layer.
Vec2 pixelOf(Engine& engine, const GameObject& o) {
    const Vec2 screen = engine.input().screenSize();
    Vec3 w = o.worldPosition();
    w.x += o.hitArea->x + o.hitArea->w / 2;
    w.y += o.hitArea->y + o.hitArea->h / 2;
    for (const Camera* cam : projection::cameras(engine.scene()))
        if (cam->showsLayer(o.layer)) return projection::worldToScreen(*cam, screen, w);
    ADD_FAILURE() << "no camera shows " << o.path();
    return {};
}

struct Button {
    const char* path;
};

} // namespace

TEST(PressFeedback, APurchaseShowsItsPressedTintInTheFrameOfThePress) {
    for (Button b : {Button{"ButtonDystrybutor"}, Button{"ShopPanel/PageLeft/ButtonMyjnia"},
                     Button{"ShopPanel/PageLeft/ButtonBeer"}}) {
        for (bool sameFrame : {false, true}) {
            test::ProtocolSession s;
            ASSERT_EQ(s.startError(), "");
            Engine& engine = s.engine();
            s.ok({{"op", "frames"}, {"n", 2}});
            s.set("PriceUI", "myMoney", 100000000);
            // The shop, where the menu pans to at the start.
            engine.scene().findPath("MenuCamera")->localPosition = {5.5f, -100, -10};
            s.ok({{"op", "frames"}, {"n", 2}});
            GameObject* o = engine.scene().findPath(b.path);
            ASSERT_NE(o, nullptr) << b.path;
            auto* image = o->get<Image>();
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->color, (Color{0, 1, 0, 1})) << b.path << ": green before the press";

            const Vec2 p = pixelOf(engine, *o);
            engine.input().queueMove(p);
            engine.input().queueDown(p);
            if (sameFrame) engine.input().queueUp(p);
            engine.frame(1.0f / 60);
            EXPECT_EQ(image->color, kPressed) << b.path << (sameFrame ? ", click in one frame" : ", press");
            if (!sameFrame) {
                engine.input().queueUp(p);
                engine.frame(1.0f / 60);
            }
            engine.frame(1.0f / 60);
            EXPECT_NE(image->color, kPressed) << b.path << ": the frame step tints it again afterwards";
        }
    }
}

// A plain UI button (here one that calls nothing) shades its picture while
// pressed, for a frame at the least, and gives the colour back after.
TEST(PressFeedback, AUiButtonShadesItsPictureForAFrameAtTheLeast) {
    test::TestGame game;
    game.engine.input().setScreenSize({600, 1000});
    game.load(R"({"objects":[
      {"name":"Cam","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},
      {"name":"B","hit":[-1,-1,2,2],"components":[{"type":"SpriteRenderer","color":[1,0.5,1,1]},{"type":"Button"}]}
    ]})");
    game.frames(1);
    auto* picture = game.scene().find("B")->get<SpriteRenderer>();
    const Color own{1, 0.5f, 1, 1}, shaded{0.75f, 0.375f, 0.75f, 1};
    Input& in = game.engine.input();
    const Vec2 middle{300, 500};

    in.queueDown(middle);
    in.queueUp(middle);
    game.frames(1);
    EXPECT_EQ(picture->color, shaded) << "a click within one frame";
    game.frames(1);
    EXPECT_EQ(picture->color, own);

    in.queueDown(middle);
    game.frames(3);
    EXPECT_EQ(picture->color, shaded) << "held";
    in.queueUp(middle);
    game.frames(1);
    EXPECT_EQ(picture->color, own) << "released after a few frames";
}

// The tints a player sees, frame by frame, at a slow phone's and a fast
// monitor's rates: a successful press shows its tint in the frame drawn
// after it and no longer, the release sets white at once, and the each-frame
// step puts the affordability tint back in the same frame. The colour read
// after each frame is the one drawn.
TEST(PressFeedback, TintsFollowThePressAndReleaseByDrawnFramesAtEveryRate) {
    constexpr Color kGreen{0, 1, 0, 1};
    struct Case {
        const char* path;
        long long money;
        int heldFrames;           // frames between the press's and the release's (0: one frame)
        std::vector<Color> drawn; // from the press's frame, one per frame
    };
    const std::vector<Case> cases = {
        // An upgrade stays white while held, green again once released.
        {"ShopPanel/PageCenter/ButtonStationUp", 100000000, 0, {kPressed, kGreen, kGreen}},
        {"ShopPanel/PageCenter/ButtonStationUp", 100000000, 1, {kPressed, kGreen, kGreen}},
        {"ShopPanel/PageCenter/ButtonStationUp", 100000000, 3, {kPressed, kWhite, kWhite, kGreen, kGreen}},
        // Too little money: the press is refused and nothing flashes.
        {"ShopPanel/PageCenter/ButtonStationUp", 1000, 0, {kWhite, kWhite}},
        {"ShopPanel/PageCenter/ButtonStationUp", 1000, 3, {kWhite, kWhite, kWhite, kWhite, kWhite}},
        // A business is bought once: white after its press.
        {"ShopPanel/PageLeft/ButtonMyjnia", 100000000, 0, {kPressed, kWhite, kWhite}},
        {"ShopPanel/PageLeft/ButtonMyjnia", 100000000, 2, {kPressed, kWhite, kWhite, kWhite}},
        // The dispenser stays green while the money covers the next one.
        {"ButtonDystrybutor", 100000000, 2, {kPressed, kGreen, kGreen, kGreen}},
        {"ButtonDystrybutor", 500, 2, {kWhite, kWhite, kWhite, kWhite}},
    };
    for (int fps : {30, 60, 144, 1000}) {
        for (const Case& c : cases) {
            test::ProtocolSession s;
            ASSERT_EQ(s.startError(), "");
            Engine& engine = s.engine();
            const float dt = 1.0f / static_cast<float>(fps);
            engine.frame(dt);
            engine.frame(dt);
            s.set("PriceUI", "myMoney", c.money);
            engine.scene().findPath("MenuCamera")->localPosition = {5.5f, -100, -10};
            // The tab page of the button is the one shown.
            for (const char* page : {"ShopPanel/PageLeft", "ShopPanel/PageCenter", "ShopPanel/PageRight"})
                engine.scene().findPath(page)->setActive(std::string(c.path).rfind(page, 0) == 0);
            engine.frame(dt);
            engine.frame(dt);
            GameObject* o = engine.scene().findPath(c.path);
            ASSERT_NE(o, nullptr) << c.path;
            auto* image = o->get<Image>();
            ASSERT_NE(image, nullptr) << c.path;
            const Vec2 p = pixelOf(engine, *o);
            std::vector<Color> drawn;
            for (std::size_t f = 0; f < c.drawn.size(); ++f) {
                if (f == 0) {
                    engine.input().queueMove(p);
                    engine.input().queueDown(p);
                }
                if (static_cast<int>(f) == c.heldFrames) engine.input().queueUp(p);
                engine.frame(dt);
                drawn.push_back(image->color);
            }
            EXPECT_EQ(drawn, c.drawn) << c.path << " at " << fps << " fps, money " << c.money << ", held "
                                      << c.heldFrames << " frames";
        }
    }
}
