// The API round trip on each backend: players, scores and ranks, the
// leaderboard with and without the caller, achievements, /me and the save.
#include "roadside/BuildSettings.h"
#include "support/ServerTest.h"

#include "roadside/BuildSettings.h"

namespace roadside::test {
namespace {

using nlohmann::json;

// Runs the API through real HTTP requests against a started server and compares whole replies, not
// just status codes. Each test starts its own server and creates its players through the API, and
// their tokens then identify the callers. Stored data builds up from request to request, so the
// order within a test matters. The first test walks a table of steps. The others check a restart,
// the set of achievement ids, and the exact text of a stored save.
class ApiRoundTrip : public ServerTest {};

struct Step {
    const char* who; // "A", "B", "C" (a player) or "" (no token)
    const char* method;
    std::string path;
    const char* body;
    int status;
    json reply; // expected reply; "player": null stands for the caller's id
};

// Sends the table's steps one after another to a single server, so each expected reply depends on
// the steps above it. A step moved, added or removed can change the ranks, bests and save versions
// expected further down.
TEST_P(ApiRoundTrip, EveryRouteAnswersAsDocumented) {
    auto server = startServer();
    ASSERT_TRUE(server->started());
    const int port = server->port();
    std::map<std::string, Player> players = {{"A", createPlayer(port, "Ana")},
                                             {"B", createPlayer(port, "Zażółć Gęślą")},
                                             {"C", createPlayer(port, "Nobody Yet")}};
    // The steps unlock b before a, and the expected list is put in id order with a < b. That way
    // the test does not rely on which of the two constants sorts first.
    const std::string a = kAchievementA, b = kAchievementB;
    // The ranks follow from the order of the posts. B reaches 50 while A's best is 40 and takes
    // rank 1; A's later 50 only ties, so A stays at rank 2. C never posts, so its rank and score
    // are null in both the leaderboard's "me" and /me.
    const Step steps[] = {
        {"", "GET", "/healthz", "", 200, {{"status", "ok"}}},
        {"A", "POST", "/api/v1/scores", R"({"score": 40})", 200, {{"best", 40}, {"rank", 1}}},
        // Equal scores: who reached it first ranks higher.
        {"B", "POST", "/api/v1/scores", R"({"score": 40})", 200, {{"best", 40}, {"rank", 2}}},
        {"B", "POST", "/api/v1/scores", R"({"score": 50})", 200, {{"best", 50}, {"rank", 1}}},
        // A lower score never replaces the best.
        {"A", "POST", "/api/v1/scores", R"({"score": 30})", 200, {{"best", 40}, {"rank", 2}}},
        {"A", "POST", "/api/v1/scores", R"({"score": 50})", 200, {{"best", 50}, {"rank", 2}}},
        {"",
         "GET",
         "/api/v1/leaderboard",
         "",
         200,
         {{"entries", json::array({{{"rank", 1}, {"name", "Zażółć Gęślą"}, {"score", 50}},
                                   {{"rank", 2}, {"name", "Ana"}, {"score", 50}}})}}},
        {"A",
         "GET",
         "/api/v1/leaderboard?limit=1",
         "",
         200,
         {{"entries", json::array({{{"rank", 1}, {"name", "Zażółć Gęślą"}, {"score", 50}}})},
          {"me", {{"rank", 2}, {"name", "Ana"}, {"score", 50}}}}},
        {"C",
         "GET",
         "/api/v1/leaderboard?limit=1",
         "",
         200,
         {{"entries", json::array({{{"rank", 1}, {"name", "Zażółć Gęślą"}, {"score", 50}}})},
          {"me", {{"rank", nullptr}, {"name", "Nobody Yet"}, {"score", nullptr}}}}},
        {"A", "PUT", "/api/v1/achievements/" + b, "", 204, nullptr},
        {"A", "PUT", "/api/v1/achievements/" + a, "", 204, nullptr},
        {"A", "PUT", "/api/v1/achievements/" + a, "", 204, nullptr}, // again: still once
        {"A",
         "GET",
         "/api/v1/me",
         "",
         200,
         {{"player", nullptr},
          {"name", "Ana"},
          {"best", 50},
          {"rank", 2},
          {"achievements", a < b ? json::array({a, b}) : json::array({b, a})}}},
        {"C",
         "GET",
         "/api/v1/me",
         "",
         200,
         {{"player", nullptr},
          {"name", "Nobody Yet"},
          {"best", nullptr},
          {"rank", nullptr},
          {"achievements", json::array()}}},
        {"A", "GET", "/api/v1/save", "", 404, {{"error", "no save"}}},
        {"A",
         "PUT",
         "/api/v1/save",
         R"({"version": 0, "keys": {"myMoney": 120, "name": "x"}})",
         200,
         {{"version", 1}}},
        {"A", "GET", "/api/v1/save", "", 200, {{"version", 1}, {"keys", {{"myMoney", 120}, {"name", "x"}}}}},
        {"A", "PUT", "/api/v1/save", R"({"version": 1, "keys": {"myMoney": 1.5}})", 200, {{"version", 2}}},
        {"A", "GET", "/api/v1/save", "", 200, {{"version", 2}, {"keys", {{"myMoney", 1.5}}}}},
        // Saves are per player.
        {"B", "GET", "/api/v1/save", "", 404, {{"error", "no save"}}},
    };
    for (const auto& s : steps) {
        std::vector<Header> headers;
        std::string who = s.who;
        // The lookup runs only for a named caller, because operator[] on the map would add an
        // empty player for an unknown key.
        if (!who.empty()) headers.push_back(bearer(players[who].token));
        auto r = request(port, s.method, s.path, s.body, headers);
        // The trace names the step in a failure message, since the checks below are the same lines
        // for the whole table.
        SCOPED_TRACE(std::string(s.method) + " " + s.path + " as '" + who + "'");
        EXPECT_EQ(r.status, s.status) << r.body;
        json expected = s.reply;
        // Ids are given out by the server at run time, so the table cannot hold them. The caller's
        // id is filled into the copy, which leaves the table itself unchanged.
        if (expected.is_object() && expected.contains("player")) expected["player"] = players[who].id;
        // A null reply in the table, used by the 204 steps, means an empty body. It is compared as
        // text because an empty string is not valid JSON.
        if (expected.is_null()) {
            EXPECT_EQ(r.body, "");
        } else {
            EXPECT_EQ(r.json(), expected);
        }
        // A 204 has no body and so no content type to check, while the no-store rule below is
        // checked on the errors and the 204s as well.
        if (s.status != 204) {
            EXPECT_EQ(r.header("content-type"), "application/json");
        }
        EXPECT_EQ(r.header("cache-control"), "no-store");
    }
    EXPECT_EQ(server->stop(), 0) << server->log();
}

// The second server is sent no score, so a best of 7 can only come from what the first one stored.
// The token must also still be accepted by a process that did not issue it.
TEST_P(ApiRoundTrip, DataOutlivesTheServer) {
    // Declared outside the block so that the token is still at hand after the first server object
    // is gone.
    Player p;
    {
        auto server = startServer();
        p = createPlayer(server->port(), "Keeper");
        auto r = request(server->port(), "POST", "/api/v1/scores", R"({"score": 7})", {bearer(p.token)});
        EXPECT_EQ(r.status, 200);
        // The first server must have exited before the second starts, so the two never run at
        // once. This covers an orderly stop.
        EXPECT_EQ(server->stop(), 0);
    }
    auto server = startServer();
    auto r = request(server->port(), "GET", "/api/v1/me", "", {bearer(p.token)});
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.json()["best"], 7);
}

// One player collects the whole list, so the count afterwards shows that each id was stored as a
// separate achievement. The refused ids include a known one with a letter added and one with its
// first letter cut off, so a match on only part of an id would fail here.
TEST_P(ApiRoundTrip, TheGamesAchievementsAreKnownAndNothingElse) {
    auto server = startServer();
    const int port = server->port();
    Player p = createPlayer(port, "Collector");
    for (const auto& id : allAchievements())
        EXPECT_EQ(request(port, "PUT", "/api/v1/achievements/" + id, "", {bearer(p.token)}).status, 204)
            << id;
    auto me = request(port, "GET", "/api/v1/me", "", {bearer(p.token)}).json();
    // The number is written out rather than taken from allAchievements(), so a list that grows or
    // shrinks by accident fails here. Change it together with the list.
    EXPECT_EQ(me["achievements"].size(), 27u);
    // In the id form, but the leaderboard's; and ids differing only in case or length.
    for (std::string id :
         {std::string(ROADSIDE_LEADERBOARD_HIGHEST_PRICE), std::string("qjgqejuyygghkjprgbt"),
          std::string(kAchievementA) + "x", std::string(kAchievementA).substr(1)})
        EXPECT_EQ(request(port, "PUT", "/api/v1/achievements/" + id, "", {bearer(p.token)}).status, 404)
            << id;
}

TEST_P(ApiRoundTrip, SaveValuesComeBackAsWritten) {
    auto server = startServer();
    const int port = server->port();
    Player p = createPlayer(port, "Exact");
    // Numbers a parser would rewrite (over 64 bits, exponents, trailing
    // digits, negative zero) and strings with escapes, in the client's layout.
    const std::string keys = R"({"big": 18446744073709551616, "hundred": 1E2, "negativeZero": -0,)"
                             R"( "tenth": 0.1000000000000000055511151231257827, "small": 1e-7,)"
                             R"( "under": -9223372036854775809, "three": 3.0, "money": 12,)"
                             "\n  \"name\": \"caf\\u00e9 \\\"north\\\"\", \"k\\u0065y\": \"{not: json}\"}";
    auto put =
        request(port, "PUT", "/api/v1/save", R"({"version": 0, "keys": )" + keys + "}", {bearer(p.token)});
    ASSERT_EQ(put.status, 200) << put.body;
    auto got = request(port, "GET", "/api/v1/save", "", {bearer(p.token)});
    EXPECT_EQ(got.status, 200);
    // The raw body is compared because parsed JSON would hide a rewrite: 1E2 and 100 are equal
    // once parsed. The text around the keys is fixed too, without spaces, and the version is 1
    // because this was the first save.
    EXPECT_EQ(got.body, R"({"version":1,"keys":)" + keys + "}");

    // What is checked is the member that is stored: a repeated "keys" whose
    // last value is not an object is refused, and the save stays as it was.
    const std::string repeated = R"({"version": 1, "keys": {"a": 1}, "keys": [1, 2]})";
    // The request carries the current version, 1, so the refusal must come from the repeated
    // "keys" and not from a version conflict, which would be a 409.
    EXPECT_EQ(request(port, "PUT", "/api/v1/save", repeated, {bearer(p.token)}).status, 400);
    EXPECT_EQ(request(port, "GET", "/api/v1/save", "", {bearer(p.token)}).body, got.body);
}

ROADSIDE_SERVER_BACKENDS(ApiRoundTrip);

} // namespace
} // namespace roadside::test
