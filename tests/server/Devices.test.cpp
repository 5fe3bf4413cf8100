// One player on several devices, on each backend: the name changed, a link
// code taken by a second device that then plays the same player, the list
// of devices and a device signed out; codes used once, expired or wrong all
// refused alike, kept only as hashes, and guessing stopped per address.
#include "support/ServerTest.h"
#include "support/Sql.h"

#include <regex>

namespace roadside::test {
namespace {

using nlohmann::json;

class Devices : public ServerTest {};

HttpResponse call(int port, const std::string& token, const char* method, const std::string& path,
                  const std::string& body = "") {
    std::vector<Header> headers;
    if (!token.empty()) headers.push_back(bearer(token));
    return request(port, method, path, body, headers);
}

std::string newCode(int port, const std::string& token) {
    auto r = call(port, token, "POST", "/api/v1/link-codes");
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json().value("code", "");
}

HttpResponse link(int port, const std::string& code, const std::string& device = "phone") {
    return request(port, "POST", "/api/v1/devices", json{{"code", code}, {"name", device}}.dump());
}

// The devices' names and current flags, in the order listed.
std::vector<std::pair<std::string, bool>> listed(int port, const std::string& token) {
    auto r = call(port, token, "GET", "/api/v1/devices");
    EXPECT_EQ(r.status, 200) << r.body;
    std::vector<std::pair<std::string, bool>> out;
    const json body = r.json();
    for (const auto& d : body["devices"])
        out.emplace_back(d["name"].get<std::string>(), d["current"].get<bool>());
    return out;
}

TEST_P(Devices, ASecondDeviceLinksWithACodeAndPlaysTheSamePlayerUntilSignedOut) {
    auto server = startServer({"--rate-address", "0"});
    ASSERT_TRUE(server->started());
    const int port = server->port();
    Player ana = createPlayer(port, "Driver 4821");

    auto renamed = call(port, ana.token, "PATCH", "/api/v1/me", R"({"name": "Ana"})");
    ASSERT_EQ(renamed.status, 200) << renamed.body;
    EXPECT_EQ(renamed.json(), json({{"player", ana.id},
                                    {"name", "Ana"},
                                    {"best", nullptr},
                                    {"rank", nullptr},
                                    {"achievements", json::array()}}));
    // Names follow the rules of a new player's.
    EXPECT_EQ(call(port, ana.token, "PATCH", "/api/v1/me", R"({"name": ""})").status, 400);
    EXPECT_EQ(call(port, ana.token, "PATCH", "/api/v1/me", R"({"name": "a\u200bb"})").status, 400);
    EXPECT_EQ(call(port, ana.token, "PATCH", "/api/v1/me", R"({"nom": "Ana"})").status, 400);
    EXPECT_EQ(call(port, "", "PATCH", "/api/v1/me", R"({"name": "Ana"})").status, 401);

    auto made = call(port, ana.token, "POST", "/api/v1/link-codes");
    ASSERT_EQ(made.status, 201) << made.body;
    const std::string code = made.json()["code"];
    EXPECT_TRUE(std::regex_match(code, std::regex("[2-9A-HJKMNP-Z]{4}-[2-9A-HJKMNP-Z]{4}"))) << code;
    EXPECT_EQ(made.json()["expires"], 600);
    EXPECT_EQ(call(port, "", "POST", "/api/v1/link-codes").status, 401);

    // Typed as a player might: small letters, no dash.
    std::string typed;
    for (char c : code)
        if (c != '-') typed += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    auto linked = link(port, typed, "Ana's phone");
    ASSERT_EQ(linked.status, 201) << linked.body;
    EXPECT_EQ(linked.json()["player"], ana.id);
    const std::string phone = linked.json()["token"];
    EXPECT_NE(phone, ana.token);

    // The phone is the same player: its score is that player's one row.
    EXPECT_EQ(call(port, phone, "GET", "/api/v1/me").json()["name"], "Ana");
    EXPECT_EQ(call(port, phone, "POST", "/api/v1/scores", R"({"score": 70})").status, 200);
    EXPECT_EQ(call(port, ana.token, "POST", "/api/v1/scores", R"({"score": 50})").json(),
              json({{"best", 70}, {"rank", 1}}));
    auto board = request(port, "GET", "/api/v1/leaderboard");
    EXPECT_EQ(board.json()["entries"], json::array({{{"rank", 1}, {"name", "Ana"}, {"score", 70}}}));

    using Rows = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(listed(port, ana.token), (Rows{{"first device", true}, {"Ana's phone", false}}));
    EXPECT_EQ(listed(port, phone), (Rows{{"first device", false}, {"Ana's phone", true}}));
    auto list = call(port, phone, "GET", "/api/v1/devices").json()["devices"];
    ASSERT_EQ(list.size(), 2u);
    for (const auto& d : list) {
        EXPECT_TRUE(d["id"].is_number_integer()) << d;
        EXPECT_GT(d["created"].get<std::int64_t>(), 1700000000) << d;
        EXPECT_GE(d["lastSeen"].get<std::int64_t>(), d["created"].get<std::int64_t>()) << d;
    }

    // Another player can neither see nor sign out Ana's devices.
    Player bo = createPlayer(port, "Bo");
    const std::string first = "/api/v1/devices/" + std::to_string(list[0]["id"].get<std::int64_t>());
    EXPECT_EQ(call(port, bo.token, "DELETE", first).status, 404);
    EXPECT_EQ(listed(port, bo.token), (Rows{{"first device", true}}));
    EXPECT_EQ(call(port, phone, "DELETE", "/api/v1/devices/999999").status, 404);
    EXPECT_EQ(call(port, phone, "DELETE", "/api/v1/devices/abc").status, 404);

    // The phone signs the first device out: its token is refused from then on.
    auto out = call(port, phone, "DELETE", first);
    EXPECT_EQ(out.status, 204) << out.body;
    EXPECT_EQ(call(port, ana.token, "GET", "/api/v1/me").status, 401);
    EXPECT_EQ(call(port, ana.token, "POST", "/api/v1/scores", R"({"score": 90})").status, 401);
    EXPECT_EQ(listed(port, phone), (Rows{{"Ana's phone", true}}));
    EXPECT_EQ(call(port, phone, "GET", "/api/v1/me").json()["best"], 70);
}

TEST_P(Devices, UsedExpiredAndWrongCodesAreRefusedAlikeAndCodesAreKeptAsHashes) {
    auto server = startServer({"--rate-address", "0"});
    ASSERT_TRUE(server->started());
    const int port = server->port();
    Player ana = createPlayer(port, "Ana");
    const std::string used = newCode(port, ana.token);
    ASSERT_EQ(link(port, used).status, 201);
    const std::string expired = newCode(port, ana.token);
    ASSERT_EQ(execSql(database_, GetParam() == Backend::Sqlite
                                     ? "UPDATE link_codes SET expires = unixepoch() - 1"
                                     : "UPDATE link_codes SET expires = now() - interval '1 second'"),
              "");
    const std::string kept = newCode(port, ana.token);
    // Nothing in the database reads as the code.
    auto stored = querySql(database_, "SELECT code_hash FROM link_codes");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 64u);
    std::string bare = kept;
    bare.erase(4, 1);
    EXPECT_EQ(stored->find(bare), std::string::npos);

    const std::string cases[] = {used, expired, "2345-6789", "0000-OOOO", "", "ABCD-EFGH-JKMN"};
    for (const std::string& code : cases) {
        SCOPED_TRACE(code);
        auto r = link(port, code);
        EXPECT_EQ(r.status, 404);
        EXPECT_EQ(r.json(), json({{"error", "unknown link code"}}));
    }
    EXPECT_EQ(link(port, kept).status, 201) << "the one valid code still links";
    EXPECT_EQ(link(port, kept).status, 404) << "once";
    // Malformed requests are 400s, before any code is looked at.
    EXPECT_EQ(request(port, "POST", "/api/v1/devices", R"({"code": 12, "name": "phone"})").status, 400);
    EXPECT_EQ(request(port, "POST", "/api/v1/devices", R"({"code": "ABCD-EFGH"})").status, 400);
}

TEST_P(Devices, MoreThanTenWrongCodesAMinuteFromOneAddressAreRefused) {
    auto server = startServer({"--rate-address", "0"});
    ASSERT_TRUE(server->started());
    const int port = server->port();
    Player ana = createPlayer(port, "Ana");
    const std::string code = newCode(port, ana.token);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(link(port, "2345-678" + std::to_string(2 + i % 8)).status, 404) << i;
    auto refused = link(port, "2345-6789");
    EXPECT_EQ(refused.status, 429);
    EXPECT_FALSE(refused.header("retry-after").empty());
    // Even the right code waits: guessing gains nothing.
    EXPECT_EQ(link(port, code).status, 429);
    // The player's own routes go on.
    EXPECT_EQ(call(port, ana.token, "GET", "/api/v1/me").status, 200);
}

ROADSIDE_SERVER_BACKENDS(Devices);

} // namespace
} // namespace roadside::test
