// The station building's season and its level looks.
#include "game/scenery/changeGraph.h"
#include "game/station/priceUp.h"
#include "platform/ui/Graphic.h"
#include "support/TestGame.h"

#include <map>
#include <string>

using namespace roadside;

namespace {

// Builds a small scene around changeGraph with made-up sprite names, so that each name tells which
// list and which entry was used. The list helper writes the JSON arrays, and Station puts them
// into a building with two doors and runs the first step. Tests then overwrite the season or the
// level and step once more, because the sprites follow only in a step. For example, list("w", 3)
// gives w0, w1 and w2, and winter at level 2 shows w2.
std::string list(const std::string& prefix, int n = 7) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
        out += (i ? ",\"" : "\"") + prefix + std::to_string(i) + "\"";
    return out + "]";
}

struct Station {
    test::TestGame game;
    changeGraph* graph = nullptr;
    // doorEntries shortens the left-door lists only; the right-door lists keep seven entries, so a
    // test can have a level that one door knows and the other does not.
    explicit Station(bool withBoard = true, int doorEntries = 7, std::uint64_t seed = 7) {
        game.engine.log().setEcho(false);
        std::string board = withBoard ? R"({"name":"PriceUI","components":[{"type":"priceUp"}]},)" : "";
        game.load(R"({"objects":[)" + board + R"(
            {"name":"Building","components":[{"type":"SpriteRenderer"},{"type":"changeGraph",
              "spritesZima":)" +
                  list("w") + R"(,"spritesWiosna":)" + list("sp") + R"(,
              "spritesLato":)" +
                  list("su") + R"(,"spritesJesien":)" + list("a") + R"(,
              "m_LeftDoor":"Building/Left","m_RightDoor":"Building/Right",
              "spriteZimaLeft":)" +
                  list("wl", doorEntries) + R"(,"spriteZimaRight":)" + list("wr") + R"(,
              "spriteNormalLeft":)" +
                  list("nl", doorEntries) + R"(,"spriteNormalRight":)" + list("nr") + R"(}],
             "children":[{"name":"Left","components":[{"type":"SpriteRenderer"}]},
                         {"name":"Right","components":[{"type":"SpriteRenderer"}]}]}]})");
        // Seeded before the first step, in which the season is drawn.
        game.engine.random().seed(seed);
        game.step();
        graph = game.scene().find("Building")->get<changeGraph>();
    }
    std::string sprite(const std::string& path) {
        return game.scene().findPath(path)->get<SpriteRenderer>()->sprite;
    }
    // Needs the price board, so it must not be called on a Station built without one.
    void setLevel(int level) { game.scene().find("PriceUI")->get<priceUp>()->myStationUp = level; }
};

} // namespace

TEST(Seasons, EverySeasonOccursOverManyStartsAndNoOther) {
    std::map<int, int> seen;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Station s(false, 7, seed);
        seen[s.graph->poraRoku]++;
    }
    ASSERT_EQ(seen.size(), 4u);
    for (auto [season, count] : seen) {
        EXPECT_GE(season, 1);
        EXPECT_LE(season, 4);
        // With 400 starts and four seasons about 100 each are expected; 60 leaves room for chance.
        EXPECT_GT(count, 60) << "season " << season << " about a quarter of the time";
    }
}

TEST(Seasons, EachSeasonUsesItsBuildingListAndWinterItsOwnDoors) {
    struct Case {
        int season;
        const char *building, *left, *right;
    };
    for (Case c : {Case{1, "w2", "wl2", "wr2"}, Case{2, "sp2", "nl2", "nr2"}, Case{3, "su2", "nl2", "nr2"},
                   Case{4, "a2", "nl2", "nr2"}}) {
        Station s;
        // Replaces the season drawn at the start, so the seed does not matter here.
        s.graph->poraRoku = c.season;
        s.setLevel(2);
        s.game.step();
        EXPECT_EQ(s.sprite("Building"), c.building) << "season " << c.season;
        EXPECT_EQ(s.sprite("Building/Left"), c.left) << "season " << c.season;
        EXPECT_EQ(s.sprite("Building/Right"), c.right) << "season " << c.season;
    }
}

TEST(Seasons, BuyingAStationLevelShowsWithinOneFixedStep) {
    Station s;
    s.graph->poraRoku = 3;
    s.setLevel(1);
    s.game.step();
    EXPECT_EQ(s.sprite("Building"), "su1");
    s.setLevel(2);
    s.game.step();
    EXPECT_EQ(s.sprite("Building"), "su2");
    EXPECT_EQ(s.sprite("Building/Left"), "nl2");
    EXPECT_EQ(s.sprite("Building/Right"), "nr2");
}

TEST(Seasons, OtherSeasonValuesAndMissingEntriesLeaveSpritesAlone) {
    {
        Station s;
        // Level 4 is within every list, so only the unknown season 5 can be what keeps this
        // sprite.
        const std::string before = s.sprite("Building");
        s.graph->poraRoku = 5;
        s.setLevel(4);
        s.game.step();
        EXPECT_EQ(s.sprite("Building"), before);
    }
    {
        // The left-door lists stop at level 4: the building is set, both doors
        // keep what they had.
        Station s(true, 5);
        s.graph->poraRoku = 2;
        s.setLevel(3);
        s.game.step();
        // Level 3 has set nl3 and nr3. Level 6 has no left entry in a list of five, and although
        // nr6 exists the right door stays at nr3 too, so the doors change as a pair or not at all.
        s.setLevel(6);
        s.game.step();
        EXPECT_EQ(s.sprite("Building"), "sp6");
        EXPECT_EQ(s.sprite("Building/Left"), "nl3");
        EXPECT_EQ(s.sprite("Building/Right"), "nr3");
        s.setLevel(-1);
        s.game.step();
        EXPECT_EQ(s.sprite("Building"), "sp6") << "a negative level has no entry either";
    }
}

TEST(Seasons, WithoutThePriceBoardTheLastKnownLevelShows) {
    Station s(false);
    s.graph->poraRoku = 4;
    s.game.step();
    // No board was there in any step, so the level is still 0 and picks the first autumn entry.
    EXPECT_EQ(s.sprite("Building"), "a0") << "level 0 when none was ever read";
}
