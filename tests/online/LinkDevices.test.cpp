// Two game processes with stores of their own become one player through a
// link code: the second takes the first's game from the cloud, both post
// under that player, renames show on both, and a device signed out from
// the other plays on offline with its game intact.
#include "online/TestServer.h"

#include "support/ProtocolProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

using namespace roadside;
using namespace roadside::test;
using nlohmann::json;

namespace {

// A headless game on its own store, online to the test's server.
struct Game {
    Game(const std::string& store, int port) : p({"--store", store, "--services", url(port)}) {}

    json state() { return p.send(R"({"op":"services","action":"state"})"); }
    json act(json request) {
        request["op"] = "services";
        return p.send(request.dump());
    }
    json get(const char* object, const char* field) {
        return p.send(json{{"op", "get"}, {"object", object}, {"field", field}}.dump())["value"];
    }
    // Frames until `done(state)`; false after a minute of real time.
    bool until(const std::function<bool(const json&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(state())) return true;
            p.send(R"({"op":"frames","n":1})");
        }
        return done(state());
    }

    ProtocolProcess p;
};

bool signedIn(const json& s) {
    return s["signedIn"] == true;
}

} // namespace

TEST(LinkDevices, ASecondGameLinkedByCodePlaysTheFirstsPlayerAndGame) {
    Server server;
    ScratchDir dir;
    Game first(dir.path() + "/first.sqlite", server.port);
    ASSERT_TRUE(first.until(signedIn));
    const json me = first.state();
    const std::int64_t player = me["playerId"];
    first.p.send(R"({"op":"set","object":"PriceUI","field":"myStationUp","value":4})");
    first.p.send(R"({"op":"set","object":"PriceUI","field":"priceGas","value":31})");
    first.p.send(R"({"op":"frames","n":3})");
    first.p.send(R"({"op":"click","object":"ButtonCloudSave"})");
    ASSERT_TRUE(first.until([](const json& s) { return s["lastSync"] == 1; })) << first.state();

    EXPECT_TRUE(first.act({{"action", "link-code"}})["ok"]);
    ASSERT_TRUE(first.until([](const json& s) { return s["linkCode"].is_string(); }));
    const std::string code = first.state()["linkCode"];

    Game second(dir.path() + "/second.sqlite", server.port);
    ASSERT_TRUE(second.until(signedIn));
    EXPECT_NE(second.state()["playerId"], player) << "a player of its own before the link";
    EXPECT_TRUE(second.act({{"action", "link"}, {"code", code}})["ok"]);
    ASSERT_TRUE(second.until([&](const json& s) { return s["link"] == "linked" && signedIn(s); }))
        << second.state();
    EXPECT_EQ(second.state()["playerId"], player);
    EXPECT_EQ(second.state()["name"], me["name"]);
    // The first game arrives: the second had no progress of its own.
    ASSERT_TRUE(second.until([&](const json&) { return second.get("PriceUI", "myStationUp") == 4; }));
    EXPECT_EQ(second.get("PriceUI", "priceGas"), 31);
    EXPECT_EQ(second.get("CloudStatus", "text"), "Loaded the game\nsaved in the cloud");

    // Both post under one player: one row on the leaderboard.
    first.p.send(R"({"op":"call","object":"Services","operation":"SaveResult"})");
    second.p.send(R"({"op":"set","object":"PriceUI","field":"priceGas","value":45})");
    second.p.send(R"({"op":"frames","n":3})");
    second.p.send(R"({"op":"call","object":"Services","operation":"SaveResult"})");
    ASSERT_TRUE(first.until([](const json& s) { return s["queue"].empty() && !s["posts"].empty(); }));
    ASSERT_TRUE(second.until([](const json& s) { return s["queue"].empty() && !s["posts"].empty(); }));
    const json board = server.leaderboard();
    ASSERT_EQ(board["entries"].size(), 1u) << board;
    EXPECT_EQ(board["entries"][0]["score"], 45);
    EXPECT_EQ(board["entries"][0]["name"], me["name"]);

    // A rename on one device is the player's name on the other.
    second.act({{"action", "rename"}, {"name", "Road Queen"}});
    ASSERT_TRUE(second.until([](const json& s) { return s["queue"].empty() && s["name"] == "Road Queen"; }));
    EXPECT_EQ(server.leaderboard()["entries"][0]["name"], "Road Queen");

    // The second device lists both and signs the first out.
    second.act({{"action", "devices"}});
    ASSERT_TRUE(second.until([](const json& s) { return s["devices"].is_array(); }));
    const json devices = second.state()["devices"];
    ASSERT_EQ(devices.size(), 2u) << devices;
    EXPECT_EQ(devices[0]["name"], "headless game");
    EXPECT_EQ(devices[0]["current"], false);
    EXPECT_EQ(devices[1]["current"], true);
    second.act({{"action", "sign-out"}, {"id", devices[0]["id"]}});
    ASSERT_TRUE(second.until([](const json& s) { return s["devices"].size() == 1; })) << second.state();

    // The first finds out at its next request and plays on offline, its game intact.
    first.p.send(R"({"op":"call","object":"Services","operation":"SaveResult"})");
    ASSERT_TRUE(first.until([](const json& s) { return s["signedOut"] == true; })) << first.state();
    const json out = first.state();
    EXPECT_EQ(out["signedIn"], false);
    EXPECT_EQ(out["online"], false);
    first.p.send(R"({"op":"frames","n":30})");
    EXPECT_EQ(first.get("PriceUI", "myStationUp"), 4);
    EXPECT_EQ(first.get("PriceUI", "priceGas"), 31);
    EXPECT_EQ(first.p.finish(), 0);
    EXPECT_EQ(second.p.finish(), 0);
}

TEST(LinkDevices, AWrongCodeIsSaidAndTheGameStaysItsOwnPlayer) {
    Server server;
    ScratchDir dir;
    Game g(dir.path() + "/game.sqlite", server.port);
    ASSERT_TRUE(g.until(signedIn));
    const json before = g.state();
    g.act({{"action", "link"}, {"code", "2345-6789"}});
    ASSERT_TRUE(g.until([](const json& s) { return s["link"] == "wrong code"; })) << g.state();
    EXPECT_EQ(g.state()["playerId"], before["playerId"]);
    EXPECT_EQ(g.state()["signedIn"], true);
    EXPECT_FALSE(g.act({{"action", "link"}})["ok"]) << "a code is needed";
    EXPECT_FALSE(g.act({{"action", "sign-out"}, {"id", "x"}})["ok"]);
    EXPECT_EQ(g.p.finish(), 0);
}
