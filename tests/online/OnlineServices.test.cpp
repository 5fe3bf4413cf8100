// The game against a real roadside-server on loopback: sign-in, scores on
// the server's leaderboard, achievements, the offline queue across a server
// that is down at start or goes down mid-game, and servers that answer
// garbage or nothing.
#include "online/FakeServer.h"
#include "online/OnlineGame.h"

#include "game/services/Varnholt.h"
#include "online/TestServer.h"
#include "platform/FindDescendant.h"
#include "platform/games/GameServicesClient.h"
#include "platform/ui/TextLabel.h"
#include "support/ProtocolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace roadside;
using namespace roadside::test;
using nlohmann::json;

namespace {

const std::string kFirstAchievement = Varnholt::achievement_rookie_station_operator;

bool signedIn(const json& s) {
    return s["signedIn"] == true;
}
bool queueEmpty(const json& s) {
    return s["queue"].empty();
}
// Compares whole JSON values: a queue entry with one field more or less than the expected object
// does not match.
bool has(const json& list, const json& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
// Must stay below kFirstAchievement: objects at namespace scope are initialised in the order they
// are defined, and this one copies that string.
const json kQueuedFirst = {{"kind", "achievement"}, {"id", kFirstAchievement}};
json queuedScore(int score) {
    return {{"kind", "score"}, {"score", score}};
}

// The texts of one label of every row on the services screen on show.
std::vector<std::string> rowTexts(OnlineGame& g, const char* label) {
    std::vector<std::string> out;
    // A screen that is not in the scene, or a row without this label, adds nothing, so a misspelt
    // label shows up as an empty or short list and not as a crash.
    for (const char* screen : {"ServicesLeaderboard(Clone)", "ServicesAchievements(Clone)"})
        if (GameObject* root = g.s.engine().scene().find(screen))
            if (GameObject* list = findDescendant(root, "List"))
                for (GameObject* row : list->children())
                    if (GameObject* o = findDescendant(row, label))
                        if (auto* t = o->get<TextLabel>()) out.push_back(t->text);
    return out;
}

} // namespace

TEST(OnlineServices, SignInThenAPostedScoreIsOnTheServersLeaderboardAndScreen) {
    Server server;
    // Scores of 50 and 3 lie on either side of the device's 12, which puts its player at rank 2
    // and at index 1 of the board.
    server.createPlayer("Rival", 50);
    server.createPlayer("Slowpoke", 3);
    Device d;
    d.game->setInt("totalPrice", 12);
    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until(signedIn));
    // until() returns as soon as the state matches, without running another frame; this one gives
    // the status text its turn to change before it is read.
    g.frames(1);
    EXPECT_EQ(g.status(), "Successfully Authenticated");
    EXPECT_EQ(g.state()["provider"], "online");

    g.call("SaveResult");
    ASSERT_TRUE(g.until([](const json& s) { return !s["posts"].empty(); }));
    g.frames(1);
    EXPECT_EQ(g.status(), "Successfully Save");
    EXPECT_EQ(g.state()["rank"], 2);
    const json board = server.leaderboard();
    ASSERT_EQ(board["entries"].size(), 3u) << board;
    // A new player without a name of the device's own is a driver with a number.
    const std::string name = g.state()["player"];
    // The number runs from 1000 to 9999, since its first digit may not be 0; regex_match needs the
    // whole name to fit.
    EXPECT_TRUE(std::regex_match(name, std::regex("Driver [1-9][0-9]{3}"))) << name;
    EXPECT_EQ(board["entries"][1]["name"], name);
    EXPECT_EQ(board["entries"][1]["score"], 12);

    g.call("ShowLeaderboard");
    ASSERT_TRUE(g.until([](const json& s) { return s["screen"] == "leaderboard"; }));
    EXPECT_EQ(rowTexts(g, "Player"), (std::vector<std::string>{"Rival", name + " (you)", "Slowpoke"}));
    EXPECT_EQ(rowTexts(g, "Score"), (std::vector<std::string>{"50", "12", "3"}));
    // createPlayer posts one score for each rival, which gives the first 2; the game adds the
    // other 2.
    EXPECT_EQ(server.logged("POST /api/v1/scores"), 2 + 2) << "two rivals, then both buttons posted";

    // The token is the client's secret: never in the game's log.
    const std::string token = d.services->getString("online.token", "");
    // Searching for an empty string matches at position 0, so a missing token would fail on every
    // log line below; stopping here names the real cause.
    ASSERT_FALSE(token.empty());
    const json log = g.s.ok({{"op", "log"}});
    for (const auto& line : log["lines"])
        EXPECT_EQ(line.get<std::string>().find(token), std::string::npos) << line;
}

TEST(OnlineServices, TheLeaderboardScreenShowsTheTopTenOfTwelvePlayers) {
    Server server;
    // Scores run from 101 to 112 without ties, so the ten best are Rival 12 down to Rival 3, and
    // Rival 2 and Rival 1 drop off.
    for (int i = 1; i <= 12; ++i)
        server.createPlayer("Rival " + std::to_string(i), 100 + i);
    Device d;
    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until(signedIn));
    // The device's own player posts nothing, so no row of its own is added below.
    g.s.engine().services().games->showLeaderboard(Varnholt::leaderboard_highest_price);
    ASSERT_TRUE(g.until([](const json& s) { return s["screen"] == "leaderboard"; }));
    EXPECT_EQ(rowTexts(g, "Rank"),
              (std::vector<std::string>{"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."}));
    EXPECT_EQ(rowTexts(g, "Player"),
              (std::vector<std::string>{"Rival 12", "Rival 11", "Rival 10", "Rival 9", "Rival 8", "Rival 7",
                                        "Rival 6", "Rival 5", "Rival 4", "Rival 3"}));
    EXPECT_EQ(rowTexts(g, "Score"), (std::vector<std::string>{"112", "111", "110", "109", "108", "107", "106",
                                                              "105", "104", "103"}));
}

TEST(OnlineServices, AnEarnedAchievementReachesTheServerOnceAcrossRestarts) {
    Server server;
    Device d;
    {
        // The inner block ends this game while the device's stores live on in `d`, which is what
        // makes the later OnlineGame a restart.
        OnlineGame g(url(server.port), d);
        ASSERT_TRUE(g.until(signedIn));
        g.s.set("PriceUI", "totalCars", 10);
        ASSERT_TRUE(g.until([](const json& s) { return has(s["earned"], kFirstAchievement); }));
    }
    // The request carries the token from the device's store, so it works only after a sign-in has
    // put one there.
    const json held = server.me(d)["achievements"];
    EXPECT_TRUE(has(held, kFirstAchievement)) << held;
    // The next start re-reports it; the client knows the server holds it.
    OnlineGame again(url(server.port), d);
    // Waiting for a report as well as the sign-in matters: counted earlier, the requests below
    // could miss a repeat still to be sent.
    ASSERT_TRUE(again.until([](const json& s) { return signedIn(s) && !s["reports"].empty(); }));
    again.call("ShowAchievements");
    ASSERT_TRUE(again.until([](const json& s) { return s["screen"] == "achievements"; }));
    // The count covers every achievement id. A second PUT for one already held would raise it
    // above the number the server holds.
    EXPECT_EQ(server.logged("PUT /api/v1/achievements/"),
              static_cast<int>(server.me(d)["achievements"].size()))
        << "each sent once";
    EXPECT_EQ(server.logged("POST /api/v1/players"), 1) << "the second start signs in with the token";
    EXPECT_EQ(rowTexts(again, "Title").size(), 9u) << "the first of three pages";
}

TEST(OnlineServices, ReportsMadeWhileTheServerIsDownAtStartAreSentOnceItAnswers) {
    Server server;
    // The server is started first and then stopped so that its port is known: the game gets a
    // valid URL that nobody answers, and start() later comes back on that same port.
    server.stop();
    Device d;
    d.game->setInt("totalPrice", 7);
    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until([&](const json&) { return g.status() == "Failed to Authenticate"; }));
    EXPECT_FALSE(g.state()["online"]);
    g.s.set("PriceUI", "totalCars", 10);
    g.s.ok({{"op", "log"}});
    g.call("SaveResult");
    ASSERT_TRUE(g.until([](const json& s) {
        return has(s["queue"], kQueuedFirst) && has(s["queue"], queuedScore(7));
    })) << g.state();
    // The post writes its score's line as soon as it is queued, though the
    // server has not taken it; the status line keeps its text.
    g.frames(1);
    // Matches a whole log line, so the score must stand alone as "7"; a line that merely contains
    // a 7 does not count.
    EXPECT_TRUE(has(g.s.ok({{"op", "log"}})["lines"], "7"));
    EXPECT_EQ(g.status(), "Failed to Authenticate");
    g.frames(120); // the game plays on
    EXPECT_NE(g.status(), "Successfully Save");
    // Pressed again while offline: one score waits, not two.
    g.call("SaveResult");
    g.frames(2);
    const json queue = g.state()["queue"];
    // Counts by kind and not by value, so a second score entry would be noticed even if it held
    // another number.
    EXPECT_EQ(std::count_if(queue.begin(), queue.end(), [](const json& e) { return e["kind"] == "score"; }),
              1)
        << queue;
    // The default "[]" turns a missing key into an empty list, which fails the check below with a
    // readable message instead of a parse error.
    const json kept = json::parse(d.services->getString("online.queue", "[]"));
    EXPECT_TRUE(has(kept, kQueuedFirst) && has(kept, queuedScore(7)))
        << "kept in the client's store: " << kept;

    server.start();
    // Both conditions are needed: the queue can still hold entries when the sign-in succeeds, and
    // the server is asked for its results right after this.
    ASSERT_TRUE(g.until([](const json& s) { return signedIn(s) && queueEmpty(s); }));
    const json held = server.me(d)["achievements"];
    EXPECT_TRUE(has(held, kFirstAchievement)) << held;
    EXPECT_EQ(server.leaderboard()["entries"][0]["score"], 7);
    EXPECT_EQ(server.logged("PUT /api/v1/achievements/"), static_cast<int>(held.size())) << "each sent once";
    // SaveResult was called twice, but only one score was waiting, so a single request goes out.
    EXPECT_EQ(server.logged("POST /api/v1/scores"), 1);
}

TEST(OnlineServices, AServerGoingDownMidGameLeavesTheGamePlayingAndGetsTheQueueLater) {
    Server server;
    Device d;
    d.game->setInt("totalPrice", 9);
    // Held by pointer so that the game can be ended in mid-test, before the server comes back.
    auto g = std::make_unique<OnlineGame>(url(server.port), d);
    ASSERT_TRUE(g->until(signedIn));
    server.stop();
    g->call("SaveResult");
    // The client was online until now, so this waits until it has noticed the lost server and
    // still holds the score of 9.
    ASSERT_TRUE(g->until([](const json& s) { return !s["online"] && has(s["queue"], queuedScore(9)); }))
        << g->state();
    g->s.set("PriceUI", "totalCars", 10);
    ASSERT_TRUE(g->until([](const json& s) { return has(s["queue"], kQueuedFirst); }));
    // Quit while offline: the next start sends what waits.
    g.reset();
    // Started only after the first game is gone, so whatever arrives must have come from the
    // device's store through the next game. The database is the same, so the token kept on the
    // device still names a known player.
    server.start();
    OnlineGame next(url(server.port), d);
    ASSERT_TRUE(next.until([](const json& s) { return signedIn(s) && queueEmpty(s); }));
    EXPECT_EQ(server.leaderboard()["entries"][0]["score"], 9);
    EXPECT_TRUE(has(server.me(d)["achievements"], kFirstAchievement));
    EXPECT_EQ(server.logged("POST /api/v1/players"), 1) << "one player, signed in by token afterwards";
}

TEST(OnlineServices, AServerAnsweringGarbageOrNothingLeavesTheProviderOffline) {
    for (FakeServer::Mode mode :
         {FakeServer::Mode::Garbage, FakeServer::Mode::Silent, FakeServer::Mode::Close}) {
        SCOPED_TRACE(static_cast<int>(mode));
        FakeServer fake(mode);
        Device d;
        // One second sets both transport limits to 1000 ms, so the server that never answers does
        // not hold the test for the default eight.
        OnlineGame g(url(fake.port()), d, 1);
        ASSERT_TRUE(g.until([&](const json&) { return g.status() == "Failed to Authenticate"; }));
        const json s = g.state();
        EXPECT_FALSE(s["signedIn"]);
        EXPECT_FALSE(s["online"]);
        // Shows that the failure came from talking to the fake server and not from a request that
        // was never made.
        EXPECT_GE(fake.connections(), 1);
        // The game goes on playing and keeps what it reports.
        g.s.set("PriceUI", "totalCars", 10);
        ASSERT_TRUE(g.until([](const json& st) { return has(st["queue"], kQueuedFirst); }));
        // Nothing in a bad answer may be stored as a token, or the next start would try to sign in
        // with it.
        EXPECT_EQ(d.services->getString("online.token", ""), "");
    }
}

TEST(OnlineServices, TheHeadlessBinaryPlaysOnlineWithServicesAndKeepsTheSetting) {
    Server server;
    ScratchDir dir;
    // One file serves the three runs below, which is how the setting and the player pass from one
    // process to the next.
    const std::string store = dir.path() + "/save.sqlite";
    // Returns the last state even when the minute runs out, so the checks after the call report
    // the failure. Each round asks first and then runs one frame, as OnlineGame::until does.
    auto waitSignedIn = [](ProtocolProcess& p) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        json s;
        while (std::chrono::steady_clock::now() < deadline) {
            s = p.send(R"({"op":"services","action":"state"})");
            if (s.value("signedIn", false)) break;
            p.send(R"({"op":"frames","n":1})");
        }
        return s;
    };
    {
        ProtocolProcess p({"--store", store, "--services", url(server.port)});
        const json s = waitSignedIn(p);
        EXPECT_EQ(s["provider"], "online");
        EXPECT_EQ(s["signedIn"], true);
        EXPECT_EQ(p.finish(), 0);
    }
    {
        // The next start without the option plays online on the same player.
        ProtocolProcess p({"--store", store});
        const json s = waitSignedIn(p);
        EXPECT_EQ(s["provider"], "online");
        EXPECT_EQ(s["signedIn"], true);
        EXPECT_EQ(p.finish(), 0);
        // Still one player after two runs: the second signed in as the player kept in the store.
        EXPECT_EQ(server.logged("POST /api/v1/players"), 1);
    }
    {
        // An explicit "local" wins over the server address kept by the first run; the provider is
        // already settled before any frame is run.
        ProtocolProcess p({"--store", store, "--services", "local"});
        const json s = p.send(R"({"op":"services","action":"state"})");
        EXPECT_EQ(s["provider"], "local");
        EXPECT_EQ(p.finish(), 0);
    }
    // A value that is neither "local" nor a usable URL must end the program with code 2 and an
    // error text that names the option.
    ProtocolProcess bad({"--services", "nonsense"});
    EXPECT_EQ(bad.finish(), 2);
    EXPECT_NE(bad.stderrText().find("--services"), std::string::npos) << bad.stderrText();
}
