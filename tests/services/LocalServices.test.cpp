// The shipped wiring: the account's identifiers, the achievement texts and
// the game's own scene data with both local clients.
#include "game/services/LocalServices.h"
#include "game/services/AchievementTable.h"
#include "game/services/Varnholt.h"
#include "platform/FindDescendant.h"
#include "platform/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "support/TestGame.h"

#include <cctype>
#include <set>
#include <string>

using namespace roadside;

// Entries must stand in the order of kAchievements, because the icon name is made from the
// position: the entry at 3 has "achievement_3".
TEST(LocalServices, EveryAchievementHasItsOwnIdentifierTextsAndIcon) {
    std::string error;
    GameServicesCatalog c = gameServicesCatalog(ROADSIDE_ASSET_DIR, &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(c.achievements.size(), 27u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < c.achievements.size(); ++i) {
        const AchievementInfo& a = c.achievements[i];
        EXPECT_EQ(a.id, kAchievements[i].id);
        // The table's name is what a title falls back to when the texts have no entry, so equality
        // here means a text is missing.
        EXPECT_NE(a.title, kAchievements[i].name) << "no texts for " << kAchievements[i].name;
        EXPECT_FALSE(a.description.empty()) << a.title;
        EXPECT_EQ(a.icon, "achievement_" + std::to_string(i));
        ids.insert(a.id);
        EXPECT_EQ(a.id.size(), 18u);
        // The cast is needed because isalnum has undefined behaviour for a negative char.
        for (char ch : a.id)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << a.id;
    }
    EXPECT_EQ(ids.size(), 27u) << "identifiers are distinct";
    EXPECT_EQ(c.leaderboards, std::vector<std::string>{Varnholt::leaderboard_highest_price});
    EXPECT_EQ(std::string(Varnholt::leaderboard_highest_price).size(), 18u);
}

// The error is reported, but the catalog stays complete: all 27 entries remain, with their names
// as titles, so the screens still have something to show.
TEST(LocalServices, AMissingTextsFileIsReportedAndTheNamesShow) {
    std::string error;
    GameServicesCatalog c = gameServicesCatalog("/nonexistent", &error);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    ASSERT_EQ(c.achievements.size(), 27u);
    EXPECT_EQ(c.achievements[0].title, "achievement_rookie_station_operator");
}

TEST(LocalServices, TheGameSignsInShowsTheBannerAndOpensBothScreens) {
    SceneData data;
    ASSERT_EQ(SceneData::read(ROADSIDE_ASSET_DIR "/scene/main.json", data), "");
    test::TestGame game;
    // A store apart from the game's own, so what the local services keep cannot mix with the saved
    // game checked at the end.
    MemoryStore own;
    // Built before the scene is loaded, so the clients are in place when its components start.
    LocalServices services(game.engine, own, ROADSIDE_ASSET_DIR, "sam");
    EXPECT_EQ(services.textsError, "");
    game.engine.log().setEcho(false);
    ASSERT_EQ(game.engine.load(std::move(data)), "");
    // Enough frames for the sign-in to be answered and the banner to appear; both are checked
    // next.
    game.frames(90);
    EXPECT_TRUE(services.games.signedIn());
    EXPECT_TRUE(services.ads.bannerShown());
    EXPECT_NE(game.scene().find("HouseAdBanner(Clone)"), nullptr);
    EXPECT_EQ(game.scene().findPath("Services/Status")->get<TextLabel>()->text, "Successfully Authenticated");

    Component* gpgs = game.scene().find("Services")->get("GPGSSetup");
    // Calls the operation by its name through the class information, without needing the GPGSSetup
    // type here.
    gpgs->classInfo()->operation("ShowAchievements")->invoke(*gpgs);
    game.frames(1);
    EXPECT_EQ(services.games.screen(), "achievements");
    // 27 achievements on three pages of nine; Prev and Next show only where
    // there is a page to turn to.
    std::set<std::string> titles;
    for (const char* page : {"1 / 3", "2 / 3", "3 / 3"}) {
        // Looked up again for each page, so no pointer from before the turn is used.
        GameObject* screen = game.scene().find("ServicesAchievements(Clone)");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(findDescendant(screen, "Page")->get<TextLabel>()->text, page);
        EXPECT_EQ(findDescendant(screen, "Prev")->activeSelf(), std::string(page) != "1 / 3") << page;
        GameObject* next = findDescendant(screen, "Next");
        EXPECT_EQ(next->activeSelf(), std::string(page) != "3 / 3") << page;
        const auto& rows = findDescendant(screen, "List")->children();
        EXPECT_EQ(rows.size(), 9u) << page;
        for (GameObject* row : rows)
            titles.insert(findDescendant(row, "Title")->get<TextLabel>()->text);
        if (!next->activeSelf()) break;
        // Presses Next by calling onClick on each of its components; the frame after it lets the
        // new page appear.
        for (auto& c : next->components())
            c->onClick();
        game.frames(1);
    }
    // Three pages of nine rows make 27, so 27 distinct titles mean that no row was repeated or
    // left out.
    EXPECT_EQ(titles.size(), 27u) << "every achievement once";
    gpgs->classInfo()->operation("ShowLeaderboard")->invoke(*gpgs);
    game.frames(1);
    EXPECT_EQ(services.games.screen(), "leaderboard");
    EXPECT_EQ(services.games.scores(Varnholt::leaderboard_highest_price).size(), 1u);
    EXPECT_EQ(game.scene().find("ServicesAchievements(Clone)"), nullptr) << "one screen at a time";
    // Signing in and opening the screens must not write a flag, not even a 0.
    EXPECT_TRUE(game.store.peek("Achivment0") == std::nullopt) << "nothing earned yet";
}
