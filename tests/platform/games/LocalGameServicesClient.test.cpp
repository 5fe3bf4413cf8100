// The local game-services client: sign-in, what it keeps in its own store,
// and the screens it builds.
#include "platform/games/LocalGameServicesClient.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "support/TestGame.h"

#include <string>
#include <vector>

using namespace roadside;

namespace {

// Runs the local game-services client against templates for its two screens and a store held in
// memory. Sign-in, progress reports and score posts are answered through callbacks at the next
// frame, so the tests collect the answers in lists and step the game before comparing them.
// Reports count only once the player is signed in and the client activated. Accepted data goes to
// the client's own store, from which a later client can read it back, and the screens are built by
// cloning the templates and filling their rows.
const char* kScene = R"({
  "objects": [],
  "templates": {
    "ServicesAchievements": {"components": [{"type": "Canvas", "sortOrder": 900}], "children": [
      {"name": "List", "anchor": [0.5, 0.9]},
      {"name": "Close", "anchor": [1, 1], "position": [-30, -30, 0], "hit": [-30, -30, 60, 60]}]},
    "ServicesAchievementRow": {"children": [
      {"name": "Icon", "components": [{"type": "Image", "color": [0.2, 0.2, 0.2, 1]}]},
      {"name": "Title", "components": [{"type": "TextLabel"}]},
      {"name": "Description", "components": [{"type": "TextLabel"}]},
      {"name": "Date", "components": [{"type": "TextLabel"}]}]},
    "ServicesLeaderboard": {"components": [{"type": "Canvas", "sortOrder": 900}], "children": [
      {"name": "List", "anchor": [0.5, 0.9]}]},
    "ServicesScoreRow": {"children": [
      {"name": "Rank", "components": [{"type": "TextLabel"}]},
      {"name": "Player", "components": [{"type": "TextLabel"}]},
      {"name": "Score", "components": [{"type": "TextLabel"}]},
      {"name": "Date", "components": [{"type": "TextLabel"}]}]}
  }
})";

// Identifiers and texts are joined by the short name, here "first" and "second". Only the first
// has an icon.
GameServicesCatalog catalog() {
    GameServicesCatalog c;
    auto texts = nlohmann::json::parse(R"([
        {"name": "first", "title": "First Steps", "description": "Serve 10 cars", "icon": "medal_1"},
        {"name": "second", "title": "Regular", "description": "Serve 50 cars"}])");
    EXPECT_EQ(GameServicesCatalog::build({{"first", "AAAAAAAAAAAAAAAAA1"}, {"second", "AAAAAAAAAAAAAAAAA2"}},
                                         texts, c),
              "");
    c.leaderboards = {"BOARDBOARDBOARDBO1"};
    return c;
}

} // namespace

class LocalGames : public ::testing::Test {
  protected:
    void SetUp() override {
        game.load(kScene);
        game.engine.input().setScreenSize({540, 960});
        // A fixed day in place of the real one, so that stored and displayed dates can be compared
        // exactly.
        games.today = [] { return std::string("2026-12-23"); };
    }
    // Passing nullptr asks for no answer. The step is needed because sign-in completes at the next
    // frame, and reports made after this helper rely on it.
    void signIn() {
        games.authenticate(nullptr);
        games.activate();
        game.step();
    }
    void report(const std::string& id, std::vector<bool>& out) {
        games.reportProgress(id, 100.0, [&out](bool ok) { out.push_back(ok); });
    }
    void post(std::int64_t score, std::vector<bool>& out) {
        games.reportScore(score, "BOARDBOARDBOARDBO1", [&out](bool ok) { out.push_back(ok); });
    }
    std::string text(const std::string& path) {
        GameObject* o = game.scene().findPath(path);
        return o && o->get<TextLabel>() ? o->get<TextLabel>()->text : "<none>";
    }

    test::TestGame game;
    // Declared before the client, which receives it in its constructor, and kept apart from
    // game.store so a test can tell which of the two was written.
    MemoryStore own;
    LocalGameServicesClient games{game.engine, own, catalog(), "sam"};
};

TEST_F(LocalGames, SignInIsAnsweredAtTheNextFrameAndCanBeToldToFail) {
    std::vector<SignInStatus> results;
    auto ask = [&] { games.authenticate([&](SignInStatus s) { results.push_back(s); }); };
    ask();
    EXPECT_TRUE(results.empty());
    game.step();
    games.failNextSignIn();
    ask();
    game.step();
    ask(); // the switch was for one sign-in only
    game.step();
    games.setSignInFails(true);
    ask();
    game.step();
    ask();
    game.step();
    // The answers in order: plain sign-in, the one-time failure, the return to success, then two
    // failures because setSignInFails stays on until changed.
    EXPECT_EQ(results,
              (std::vector<SignInStatus>{SignInStatus::Success, SignInStatus::Failed, SignInStatus::Success,
                                         SignInStatus::Failed, SignInStatus::Failed}));
    // The last attempt decides: a failed sign-in leaves the player signed out although earlier
    // ones succeeded.
    EXPECT_FALSE(games.signedIn());
}

TEST_F(LocalGames, ReportsNeedActivationSignInAndAKnownIdentifier) {
    std::vector<bool> ok;
    report("AAAAAAAAAAAAAAAAA1", ok); // not signed in, not active
    game.step();
    games.authenticate(nullptr);
    report("AAAAAAAAAAAAAAAAA1", ok); // signed in by then, but not active
    game.step();
    games.activate();
    report("AAAAAAAAAAAAAAAAA1", ok);
    report("UNKNOWNUNKNOWNUNKN", ok);
    post(5, ok);
    games.reportScore(5, "UNKNOWNUNKNOWNUNKN", [&ok](bool b) { ok.push_back(b); });
    // The two answers present belong to the first two reports, each delivered by its own step; the
    // four calls just made are still waiting.
    EXPECT_EQ(ok.size(), 2u) << "answers wait for the frame start";
    game.step();
    // In order: neither signed in nor active, not active, accepted, unknown achievement, accepted
    // score, unknown leaderboard.
    EXPECT_EQ(ok, (std::vector<bool>{false, false, true, false, true, false}));
    EXPECT_EQ(games.progress("AAAAAAAAAAAAAAAAA1"), 100);
    EXPECT_EQ(games.earnedDate("AAAAAAAAAAAAAAAAA1"), "2026-12-23");
    auto s = games.state();
    // Refused requests are logged as well: all four reports and both posts appear, though only one
    // achievement was earned.
    EXPECT_EQ(s["reports"].size(), 4u);
    EXPECT_EQ(s["posts"].size(), 2u);
    EXPECT_EQ(s["earned"], nlohmann::json::array({"AAAAAAAAAAAAAAAAA1"}));
}

TEST_F(LocalGames, KeepsItsDataInItsOwnStoreApartFromTheSavedGame) {
    signIn();
    std::vector<bool> ok;
    report("AAAAAAAAAAAAAAAAA2", ok);
    // Five thousand million does not fit in 32 bits, so this shows that scores keep their full
    // width through the store and back.
    post(5'000'000'000LL, ok);
    game.step();
    ASSERT_EQ(ok, (std::vector<bool>{true, true}));
    EXPECT_TRUE(game.store.values().empty()) << "the saved game is not the client's store";
    EXPECT_GT(own.commits(), 0);

    // A new run over the same store finds everything again.
    test::TestGame later;
    later.load(kScene);
    LocalGameServicesClient again{later.engine, own, catalog(), "sam"};
    // Stored data can be read without signing in; this second client never does.
    EXPECT_EQ(again.progress("AAAAAAAAAAAAAAAAA2"), 100);
    EXPECT_EQ(again.progress("AAAAAAAAAAAAAAAAA1"), 0);
    ASSERT_EQ(again.scores("BOARDBOARDBOARDBO1").size(), 1u);
    EXPECT_EQ(again.scores("BOARDBOARDBOARDBO1")[0].score, 5'000'000'000LL);
}

TEST_F(LocalGames, LeaderboardKeepsTheBestScoresBestFirstWithTheOwnBestMarked) {
    signIn();
    std::vector<bool> ok;
    games.setPlayerName("ann");
    post(7, ok);
    games.setPlayerName("sam");
    for (std::int64_t s : {3, 12, 1, 12, 4, 5, 6, 8, 9, 10, 2})
        post(s, ok);
    game.step();
    auto list = games.scores("BOARDBOARDBOARDBO1");
    std::vector<std::int64_t> got;
    for (auto& e : list)
        got.push_back(e.score);
    // Twelve scores were posted, 7 by ann and eleven by sam. The list holds ten, so the lowest
    // two, 1 and 2, fall off, while the equal scores of 12 both stay.
    EXPECT_EQ(got, (std::vector<std::int64_t>{12, 12, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(list[5].player, "ann");

    games.showLeaderboard("BOARDBOARDBOARDBO1");
    game.step();
    EXPECT_EQ(games.screen(), "leaderboard");
    auto& rows = game.scene().findPath("ServicesLeaderboard(Clone)/List")->children();
    ASSERT_EQ(rows.size(), 10u);
    auto player = [&](std::size_t i) { return rows[i]->child("Player")->get<TextLabel>()->text; };
    // Only the player's best entry is marked. The second 12 ties with it but shows the bare name.
    EXPECT_EQ(player(0), "sam (you)");
    EXPECT_EQ(player(1), "sam");
    EXPECT_EQ(player(5), "ann");
    EXPECT_EQ(rows[2]->child("Score")->get<TextLabel>()->text, "10");
    // Rows run down the screen, and y grows upwards, so a later row has the smaller y.
    EXPECT_LT(rows[1]->localPosition.y, rows[0]->localPosition.y);
}

TEST_F(LocalGames, AchievementsScreenShowsEarnedInColourWithDateAndClosesOnItsButton) {
    games.showAchievements();
    game.step();
    EXPECT_EQ(games.screen(), "") << "nothing opens before sign-in";

    signIn();
    std::vector<bool> ok;
    report("AAAAAAAAAAAAAAAAA2", ok);
    games.showAchievements();
    game.step();
    ASSERT_EQ(games.screen(), "achievements");
    auto& rows = game.scene().findPath("ServicesAchievements(Clone)/List")->children();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->child("Title")->get<TextLabel>()->text, "First Steps");
    EXPECT_EQ(rows[0]->child("Description")->get<TextLabel>()->text, "Serve 10 cars");
    EXPECT_EQ(rows[0]->child("Date")->get<TextLabel>()->text, "");
    // The template's icon is dark grey, and white means the picture is drawn in its own colours.
    // An unearned row must stay tinted, though it already shows its own icon.
    EXPECT_NE(rows[0]->child("Icon")->get<Image>()->color, kWhite);
    EXPECT_EQ(rows[0]->child("Icon")->get<Image>()->sprite, "medal_1");
    EXPECT_EQ(rows[1]->child("Date")->get<TextLabel>()->text, "2026-12-23");
    EXPECT_EQ(rows[1]->child("Icon")->get<Image>()->color, kWhite);

    game.engine.input().queueDown({510, 930});
    game.engine.input().queueUp({510, 930});
    game.step();
    // The screen counts as closed in the frame of the tap, but its object is looked for only after
    // another step, since removal is deferred.
    EXPECT_EQ(games.screen(), "");
    game.step();
    EXPECT_EQ(game.scene().find("ServicesAchievements(Clone)"), nullptr);
}

TEST(GameServicesCatalogBuild, PairsIdentifiersWithTextsAndReportsABrokenFile) {
    GameServicesCatalog c;
    EXPECT_EQ(GameServicesCatalog::build({{"a", "ID1"}, {"b", "ID2"}},
                                         nlohmann::json::parse(R"([{"name": "b", "title": "Bee"}])"), c),
              "");
    ASSERT_EQ(c.achievements.size(), 2u);
    // The result follows the list of identifiers, not the texts, so an entry without texts still
    // gets a place and falls back to its name.
    EXPECT_EQ(c.achievements[0].title, "a") << "no texts: the name shows";
    EXPECT_EQ(c.achievements[1].title, "Bee");
    EXPECT_NE(GameServicesCatalog::build({{"a", "ID1"}}, nlohmann::json::object(), c), "");
    // Even when the texts are refused, the catalog is built anew from the identifiers: the two
    // earlier entries are replaced by one, not added to.
    EXPECT_EQ(c.achievements.size(), 1u);
}
