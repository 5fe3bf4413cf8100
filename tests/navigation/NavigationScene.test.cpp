// The shipped scene: the five screens fit their bands, the menu structure
// that the shop attaches to is where it should be.
#include "game/navigation/swipTouch.h"
#include "support/TestGame.h"

#include <string>

using namespace roadside;

namespace {

struct SceneFile : ::testing::Test {
    test::TestGame game;
    void SetUp() override {
        SceneData data;
        ASSERT_EQ(SceneData::read(ROADSIDE_SOURCE_DIR "/assets/scene/main.json", data), "");
        ASSERT_EQ(game.engine.load(std::move(data)), "");
    }
};

} // namespace

TEST_F(SceneFile, MenuStructureIsInPlace) {
    for (const char* path : {"MenuCamera", "MenuCamera/Bar/ButtonShop", "MenuCamera/Bar/ButtonHome",
                             "MenuCamera/Bar/ButtonSetting", "ShopPanel/PageLeft", "ShopPanel/PageCenter",
                             "ShopPanel/PageRight", "SettingsPanel"})
        EXPECT_NE(game.scene().findPath(path), nullptr) << path;
    EXPECT_EQ(game.scene().findPath("ShopPanel")->localPosition.x, 5.5f);
    EXPECT_EQ(game.scene().findPath("SettingsPanel")->localPosition.x, -5.5f);
}

TEST_F(SceneFile, RestPositionsLieInTheirOwnBands) {
    auto* cam = game.scene().find("Main Camera");
    ASSERT_NE(cam, nullptr);
    auto* s = cam->get<swipTouch>();
    ASSERT_NE(s, nullptr);
    // Bands after overrides: (-inf,-9], (-9,-3], (-3,3], (3,9], (9,inf).
    EXPECT_LE(s->pulpitX1, -9);
    EXPECT_TRUE(s->pulpitX2 > -9 && s->pulpitX2 <= -3);
    EXPECT_TRUE(s->pulpitX3 > -3 && s->pulpitX3 <= 3);
    EXPECT_TRUE(s->pulpitX4 > 3 && s->pulpitX4 <= 9);
    EXPECT_GT(s->pulpitX5, 9);
    EXPECT_EQ(s->sceneWidth, 6);
}
