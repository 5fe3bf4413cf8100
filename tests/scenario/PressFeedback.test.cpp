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
