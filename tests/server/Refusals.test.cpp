// What the API refuses, with which status, on each backend; a refused
// request changes nothing and never stops the server.
#include "support/ServerTest.h"

namespace roadside::test {
namespace {

using nlohmann::json;

class ApiRefusals : public ServerTest {};

// The loop turns these into headers: None sends no Authorization at all, Valid the token of the
// player made at the start, Unknown a token no player was given here, and Malformed that player's
// real token under the Basic scheme.
enum class Auth { None, Valid, Unknown, Malformed };

// One request and the status it must get. The body is sent as it stands, so a row can hold text
// that is not JSON; what is shown when a row fails comes from the first field.
struct Case {
    const char* what;
    const char* method;
    std::string path;
    Auth auth;
    std::string body;
    int status;
};

// Lets the JSON library do the escaping, so a newline, a quote or a control character reaches the
// server as valid JSON and is judged as a name. dump() throws on invalid UTF-8, which is why that
// row spells out its body by hand.
std::string nameBody(const std::string& name) {
    return json{{"name", name}}.dump();
}

// All rows run in order against one server and one player, so an accepted row leaves its mark on
// later ones. The checks after the loop count on this: exactly one score is accepted for the
// player, and no save is. A new row that stores either must keep those checks true.
TEST_P(ApiRefusals, EachBadRequestGetsItsStatus) {
    auto server = startServer();
    ASSERT_TRUE(server->started());
    const int port = server->port();
    Player p = createPlayer(port, "Valid");
    const std::string unknownToken(43, 'A');
    // Limits are tested from both sides: 32 characters pass and 33 do not, 9223372036854775807 is
    // the largest signed 64-bit score and one more is refused. The two big bodies lie on either
    // side of 64 KiB: 65536 letters plus 11 bytes of JSON around them make 65547 and get 413,
    // while 60000 brackets stay under 65536, reach the JSON parser and get 400.
    const Case cases[] = {
        {"malformed JSON", "POST", "/api/v1/players", Auth::None, "{\"name\": ", 400},
        {"not an object", "POST", "/api/v1/players", Auth::None, "[\"Ana\"]", 400},
        {"name of the wrong type", "POST", "/api/v1/players", Auth::None, R"({"name": 5})", 400},
        {"no name", "POST", "/api/v1/players", Auth::None, "{}", 400},
        {"empty name", "POST", "/api/v1/players", Auth::None, nameBody(""), 400},
        {"blank name", "POST", "/api/v1/players", Auth::None, nameBody("   "), 400},
        {"33 characters", "POST", "/api/v1/players", Auth::None, nameBody(std::string(33, 'n')), 400},
        {"32 characters", "POST", "/api/v1/players", Auth::None, nameBody(std::string(32, 'n')), 201},
        {"32 two-byte characters", "POST", "/api/v1/players", Auth::None, nameBody([] {
             // Thirty-two characters of two bytes each make 64 bytes, and the row expects 201: the
             // limit counts characters, not bytes.
             std::string s;
             for (int i = 0; i < 32; ++i)
                 s += "ż";
             return s;
         }()),
         201},
        {"newline in name", "POST", "/api/v1/players", Auth::None, nameBody("a\nb"), 400},
        {"escape in name", "POST", "/api/v1/players", Auth::None, nameBody("a\x1b[31mb"), 400},
        {"right-to-left override", "POST", "/api/v1/players", Auth::None, nameBody("evil\u202Egnp"), 400},
        {"zero-width space", "POST", "/api/v1/players", Auth::None, nameBody("a\u200Bb"), 400},
        {"invalid UTF-8", "POST", "/api/v1/players", Auth::None, "{\"name\": \"\xff\xfe\"}", 400},
        {"quotes and SQL are only text", "POST", "/api/v1/players", Auth::None,
         nameBody("Robert'); DROP TABLE players;--"), 201},

        {"score without token", "POST", "/api/v1/scores", Auth::None, R"({"score": 1})", 401},
        {"score with unknown token", "POST", "/api/v1/scores", Auth::Unknown, R"({"score": 1})", 401},
        {"score with malformed header", "POST", "/api/v1/scores", Auth::Malformed, R"({"score": 1})", 401},
        {"score as text", "POST", "/api/v1/scores", Auth::Valid, R"({"score": "12"})", 400},
        {"score with a fraction", "POST", "/api/v1/scores", Auth::Valid, R"({"score": 1.5})", 400},
        {"score over 64 bits", "POST", "/api/v1/scores", Auth::Valid, R"({"score": 9223372036854775808})",
         400},
        {"no score", "POST", "/api/v1/scores", Auth::Valid, "{}", 400},
        {"largest score", "POST", "/api/v1/scores", Auth::Valid, R"({"score": 9223372036854775807})", 200},
        {"score GET", "GET", "/api/v1/scores", Auth::Valid, "", 405},

        {"limit not a number", "GET", "/api/v1/leaderboard?limit=ten", Auth::None, "", 400},
        {"limit zero", "GET", "/api/v1/leaderboard?limit=0", Auth::None, "", 400},
        {"limit negative", "GET", "/api/v1/leaderboard?limit=-3", Auth::None, "", 400},
        {"limit beyond 64 bits", "GET", "/api/v1/leaderboard?limit=99999999999999999999", Auth::None, "",
         400},
        {"limit large is capped", "GET", "/api/v1/leaderboard?limit=5000", Auth::None, "", 200},
        {"leaderboard with unknown token", "GET", "/api/v1/leaderboard", Auth::Unknown, "", 401},

        {"unknown achievement", "PUT", "/api/v1/achievements/NOTANACHIEVEMENT00", Auth::Valid, "", 404},
        {"achievement id missing", "PUT", "/api/v1/achievements/", Auth::Valid, "", 404},
        {"achievement without token", "PUT", "/api/v1/achievements/" + std::string(kAchievementA), Auth::None,
         "", 401},
        {"me without token", "GET", "/api/v1/me", Auth::None, "", 401},
        {"me with unknown token", "GET", "/api/v1/me", Auth::Unknown, "", 401},
        {"me DELETE", "DELETE", "/api/v1/me", Auth::Valid, "", 405},

        {"save version as text", "PUT", "/api/v1/save", Auth::Valid, R"({"version": "0", "keys": {}})", 400},
        {"save version negative", "PUT", "/api/v1/save", Auth::Valid, R"({"version": -1, "keys": {}})", 400},
        {"save keys a list", "PUT", "/api/v1/save", Auth::Valid, R"({"version": 0, "keys": []})", 400},
        {"save value an object", "PUT", "/api/v1/save", Auth::Valid,
         R"({"version": 0, "keys": {"a": {"b": 1}}})", 400},
        {"save value null", "PUT", "/api/v1/save", Auth::Valid, R"({"version": 0, "keys": {"a": null}})",
         400},
        {"save of a version never stored", "PUT", "/api/v1/save", Auth::Valid,
         R"({"version": 5, "keys": {}})", 409},
        {"no save yet", "GET", "/api/v1/save", Auth::Valid, "", 404},
        {"save without token", "GET", "/api/v1/save", Auth::None, "", 401},

        {"unknown route", "GET", "/api/v1/nothing", Auth::None, "", 404},
        {"unknown version", "GET", "/api/v2/me", Auth::Valid, "", 404},
        {"no site", "GET", "/index.html", Auth::None, "", 404},
        {"body over 64 KiB", "POST", "/api/v1/players", Auth::None, nameBody(std::string(64 * 1024, 'x')),
         413},
        {"deeply nested JSON", "POST", "/api/v1/players", Auth::None, std::string(60000, '['), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Header> headers;
        // At most one of these three applies, so a request never carries two Authorization
        // headers.
        if (c.auth == Auth::Valid) headers.push_back(bearer(p.token));
        if (c.auth == Auth::Unknown) headers.push_back(bearer(unknownToken));
        // The token itself is good here, so a 401 can only come from the form of the header.
        if (c.auth == Auth::Malformed) headers.push_back({"Authorization", "Basic " + p.token});
        auto r = request(port, c.method, c.path, c.body, headers);
        EXPECT_EQ(r.status, c.status) << r.body;
        // A refusal must explain itself in JSON whatever caused it, also when the body was too
        // large or the route unknown.
        if (r.status >= 400) {
            auto j = r.json();
            // A body that is not JSON parses to a discarded value, for which is_object() is false;
            // the checks after it are then skipped, so j is indexed only when it is an object.
            EXPECT_TRUE(j.is_object() && j.size() >= 1 && j["error"].is_string()) << r.body;
        }
        // The conflict reply names the version the server holds, from which a client can go on.
        // The player has no save, so the row that sent version 5 is told 0.
        if (c.status == 409) {
            EXPECT_EQ(r.json()["version"], 0);
        }
    }
    // Nothing refused was stored: the player still has no score and no save.
    auto me = request(port, "GET", "/api/v1/me", "", {bearer(p.token)}).json();
    // This is the score from the "largest score" row, the only one accepted for this player. It
    // also shows that the value comes back from storage exactly, not rounded through a double.
    EXPECT_EQ(me["best"], 9223372036854775807LL);
    // None of the refused saves may have created one, not even an empty one.
    EXPECT_EQ(request(port, "GET", "/api/v1/save", "", {bearer(p.token)}).status, 404);
    EXPECT_EQ(request(port, "GET", "/healthz").status, 200);
    // A zero exit code shows that no row left the server unable to stop in order.
    EXPECT_EQ(server->stop(), 0) << server->log();
}

ROADSIDE_SERVER_BACKENDS(ApiRefusals);

// Rate limits do not depend on the backend: SQLite only.
class RateLimits : public ServerTest {};

// Five requests use up the allowance and the sixth is refused. They carry no token, so only the
// address can be what is counted.
TEST_P(RateLimits, OneAddressIsLimited) {
    auto server = startServer({"--rate-address", "5"});
    const int port = server->port();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(request(port, "GET", "/api/v1/leaderboard").status, 200) << i;
    auto r = request(port, "GET", "/api/v1/leaderboard");
    EXPECT_EQ(r.status, 429);
    // Retry-After is in seconds and is compared as text. The expected 12 belongs to the limit of 5
    // set above, so check it again when that changes.
    EXPECT_EQ(r.header("retry-after"), "12");
    EXPECT_TRUE(r.json()["error"].is_string());
    // The health check stays open for the load balancer.
    EXPECT_EQ(request(port, "GET", "/healthz").status, 200);
}

// Both players call from the same address, so that limit is set to 0 and must not get in the way:
// nine requests are served here in all. Only the token then tells the two apart.
TEST_P(RateLimits, OneTokenIsLimitedAndOthersAreNot) {
    auto server = startServer({"--rate-address", "0", "--rate-token", "3"});
    const int port = server->port();
    Player a = createPlayer(port, "Busy"), b = createPlayer(port, "Calm");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(request(port, "POST", "/api/v1/scores", R"({"score": 1})", {bearer(a.token)}).status, 200);
    EXPECT_EQ(request(port, "POST", "/api/v1/scores", R"({"score": 2})", {bearer(a.token)}).status, 429);
    // The allowance is shared by all routes tried here: three score posts used it up, and a read
    // with the same token is refused too.
    EXPECT_EQ(request(port, "GET", "/api/v1/me", "", {bearer(a.token)}).status, 429);
    // A score of 5 puts this player first on the leaderboard, so the busy one is entry 1. That
    // entry must still show 1; it would show 2 had the refused post been stored.
    EXPECT_EQ(request(port, "POST", "/api/v1/scores", R"({"score": 5})", {bearer(b.token)}).status, 200);
    // The refused post was not stored.
    EXPECT_EQ(request(port, "GET", "/api/v1/leaderboard").json()["entries"][1]["score"], 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, RateLimits, testing::Values(Backend::Sqlite), backendName);

} // namespace
} // namespace roadside::test
