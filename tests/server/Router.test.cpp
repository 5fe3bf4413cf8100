// Which method and path reach which route: every other method of a known
// path is a 405 naming the path's methods, anything else a 404.
#include "support/ServerTest.h"

namespace roadside::test {
namespace {

class Routes : public ServerTest {};

struct RouteCase {
    const char* method;
    std::string path;
    int status;
    const char* allow; // "" when the reply has no Allow header
};

TEST_P(Routes, MethodsAndPathsReachTheirRoutes) {
    auto server = startServer();
    ASSERT_TRUE(server->started());
    const int port = server->port();
    Player p = createPlayer(port, "Router");
    const std::string a = kAchievementA;
    const RouteCase cases[] = {
        {"GET", "/healthz", 200, ""},
        {"HEAD", "/healthz", 200, ""},
        {"POST", "/healthz", 405, "GET, HEAD"},
        {"GET", "/api/v1/players", 405, "POST"},
        {"DELETE", "/api/v1/scores", 405, "POST"},
        {"POST", "/api/v1/leaderboard", 405, "GET"},
        {"GET", "/api/v1/leaderboard", 200, ""},
        {"GET", "/api/v1/achievements/" + a, 405, "PUT"},
        {"PUT", "/api/v1/achievements/" + a, 204, ""},
        {"PUT", "/api/v1/achievements/" + a + "/more", 404, ""},
        {"PUT", "/api/v1/achievements", 404, ""},
        {"PUT", "/api/v1/me", 405, "GET, PATCH"},
        {"PUT", "/api/v1/devices", 405, "POST, GET"},
        {"GET", "/api/v1/devices/7", 405, "DELETE"},
        {"GET", "/api/v1/link-codes", 405, "POST"},
        {"DELETE", "/api/v1/save", 405, "GET, PUT"},
        {"GET", "/api/v1/save", 404, ""}, // no save yet: the route's own 404
        {"GET", "/api/v1/me/", 404, ""},
        {"GET", "/api/v1//me", 404, ""},
        {"GET", "/api/v2/me", 404, ""},
        {"GET", "/api", 404, ""},
        {"GET", "/api/v1/me?x=1", 200, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        auto r = request(port, c.method, c.path, "", {bearer(p.token)});
        EXPECT_EQ(r.status, c.status) << r.body;
        EXPECT_EQ(r.header("allow"), c.allow);
    }
    EXPECT_EQ(server->stop(), 0) << server->log();
}

ROADSIDE_SERVER_BACKENDS(Routes);

} // namespace
} // namespace roadside::test
