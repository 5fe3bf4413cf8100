// The shipped scenery: the building and doors follow the season and the
// station level, and the street character has a clip for each action.
#include "game/scenery/changeGraph.h"
#include "game/station/priceUp.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Graphic.h"
#include "support/TestGame.h"

#include <string>

using namespace roadside;

namespace {

// Loads the shipped main scene into a test game and compares the sprites and clips it names with
// the expected ones. Construction reads the scene, seeds the random numbers and runs one step, so
// a test starts with the season already drawn. Tests then change a component's field directly and
// step again before they read the sprites.
struct Scenery {
    test::TestGame game;
    explicit Scenery(std::uint64_t seed) {
        game.engine.log().setEcho(false);
        SceneData data;
        EXPECT_EQ(SceneData::read(ROADSIDE_SOURCE_DIR "/assets/scene/main.json", data), "");
        EXPECT_EQ(game.engine.load(std::move(data)), "");
        // The seed has to be set before the first step, so that what the step draws follows from
        // it.
        game.engine.random().seed(seed);
        game.step();
    }
    std::string sprite(const std::string& path) {
        return game.scene().findPath(path)->get<SpriteRenderer>()->sprite;
    }
};

const char* kSeason[] = {"", "winter", "spring", "summer", "autumn"};

} // namespace

TEST(SceneryScene, BuildingAndDoorsFollowTheSeasonAndTheStationLevel) {
    bool sawWinter = false, sawOther = false;
    // Tries up to 12 seeds and stops as soon as both a winter and another season have come up,
    // since those two differ in their door sprites.
    for (std::uint64_t seed = 1; seed <= 12 && !(sawWinter && sawOther); ++seed) {
        Scenery s(seed);
        auto* graph = s.game.scene().find("StationBuilding")->get<changeGraph>();
        ASSERT_NE(graph, nullptr);
        GameObject* board = s.game.scene().find("PriceUI");
        if (!board) { // the economy's fragment may not hold it yet
            board = &s.game.scene().create("PriceUI");
            board->add<priceUp>();
            s.game.step();
        }
        auto* station = board->get<priceUp>();
        ASSERT_NE(station, nullptr);
        const int season = graph->poraRoku;
        (season == 1 ? sawWinter : sawOther) = true;
        const std::string doors = season == 1 ? "door_winter_" : "door_";
        // Each level is written straight into the field and needs one step to show; level 6 in
        // winter must give building_winter_6 and door_winter_left_6.
        for (int level : {1, 2, 6}) {
            station->myStationUp = level;
            s.game.step();
            const std::string n = std::to_string(level);
            EXPECT_EQ(s.sprite("StationBuilding"), std::string("building_") + kSeason[season] + "_" + n);
            EXPECT_EQ(s.sprite("StationBuilding/DoorLeft"), doors + "left_" + n);
            EXPECT_EQ(s.sprite("StationBuilding/DoorRight"), doors + "right_" + n);
        }
    }
    EXPECT_TRUE(sawWinter && sawOther);
}

TEST(SceneryScene, StreetCharacterHasAClipForRestAndEachAction) {
    Scenery s(1);
    auto* anim = s.game.scene().find("Menel")->get<Animator>();
    ASSERT_NE(anim, nullptr);
    for (int value = 0; value <= 5; ++value) {
        // The clip is read right after the parameter is set, with no step between, so the choice
        // has to follow at once.
        anim->SetInteger("Menel", value);
        const AnimClip* c = anim->current();
        ASSERT_NE(c, nullptr) << value;
        EXPECT_EQ(c->parameter, "Menel");
        EXPECT_EQ(c->value, value);
        EXPECT_FALSE(c->keys.empty());
    }
}
