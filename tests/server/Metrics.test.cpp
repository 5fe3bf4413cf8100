// GET /metrics for the addresses named, the JSON request log, and the
// client address behind a proxy named by --proxy-from.
#include "support/ServerTest.h"

#include <sstream>

namespace roadside::test {
namespace {

using nlohmann::json;

class Observability : public ServerTest {};

// The metrics text once it has every one of `lines` (a request is counted
// once its reply is written, which may be just after the client read it, and
// two requests' counts may land in either order).
std::string metricsWith(int port, std::initializer_list<std::string_view> lines) {
    std::string text;
    for (int attempt = 0; attempt < 2000; ++attempt) {
        text = request(port, "GET", "/metrics").body;
        bool all = true;
        for (std::string_view line : lines)
            all = all && text.find(line) != std::string::npos;
        if (all) break;
    }
    return text;
}

std::vector<json> jsonLines(const std::string& log) {
    std::vector<json> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') out.push_back(json::parse(line, nullptr, false));
    return out;
}

TEST_P(Observability, MetricsCountRequestsByRouteAndStatus) {
    auto server = startServer();
    ASSERT_TRUE(server->started());
    const int port = server->port();
    Player p = createPlayer(port, "Counted");
    for (int score : {5, 9})
        ASSERT_EQ(
            request(port, "POST", "/api/v1/scores", json{{"score", score}}.dump(), {bearer(p.token)}).status,
            200);
    EXPECT_EQ(
        request(port, "PUT", "/api/v1/achievements/" + std::string(kAchievementA), "", {bearer(p.token)})
            .status,
        204);
    EXPECT_EQ(request(port, "GET", "/api/v1/nothing").status, 404);

    const std::string text =
        metricsWith(port, {"roadside_requests_total{route=\"/api/v1/players\",status=\"201\"} 1",
                           "roadside_requests_total{route=\"/api/v1/scores\",status=\"200\"} 2",
                           "roadside_requests_total{route=\"/api/v1/achievements/{id}\",status=\"204\"} 1",
                           "roadside_requests_total{route=\"none\",status=\"404\"} 1"});
    const char* const lines[] = {
        "# TYPE roadside_requests_total counter",
        "roadside_requests_total{route=\"/api/v1/players\",status=\"201\"} 1",
        "roadside_requests_total{route=\"/api/v1/scores\",status=\"200\"} 2",
        "roadside_requests_total{route=\"/api/v1/achievements/{id}\",status=\"204\"} 1",
        "roadside_requests_total{route=\"none\",status=\"404\"} 1",
        "# TYPE roadside_request_duration_seconds histogram",
        "roadside_request_duration_seconds_bucket{route=\"/api/v1/scores\",le=\"+Inf\"} 2",
        "roadside_request_duration_seconds_count{route=\"/api/v1/scores\"} 2",
        "roadside_db_pool_connections 4",
        "roadside_db_pool_waiting 0",
        "roadside_connections{state=\"handling\"} 1", // the metrics request itself
    };
    for (const char* line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    if (GetParam() == Backend::Sqlite) {
        // One at a time, each write was a group of its own.
        EXPECT_NE(text.find("roadside_commit_batch_size_count 4"), std::string::npos) << text;
        EXPECT_NE(text.find("roadside_commit_batch_size_bucket{le=\"1\"} 4"), std::string::npos) << text;
    }
    auto r = request(port, "GET", "/metrics");
    EXPECT_EQ(r.header("content-type"), "text/plain; version=0.0.4; charset=utf-8");
    EXPECT_EQ(request(port, "POST", "/metrics").status, 405);
    EXPECT_EQ(server->stop(), 0) << server->log();
}

TEST_P(Observability, MetricsOnlyForTheAddressesNamed) {
    struct Case {
        std::vector<std::string> args;
        int from1, from2; // status from 127.0.0.1 and from 127.0.0.2
    };
    const Case cases[] = {
        {{}, 200, 403},
        {{"--metrics-from", "127.0.0.2"}, 403, 200},
        {{"--metrics-from", "127.0.0.1, 127.0.0.2"}, 200, 200},
        {{"--metrics-from", "none"}, 403, 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "default" : c.args[1]);
        auto server = startServer(c.args);
        ASSERT_TRUE(server->started());
        EXPECT_EQ(requestFrom("127.0.0.1", server->port(), "GET", "/metrics").status, c.from1);
        EXPECT_EQ(requestFrom("127.0.0.2", server->port(), "GET", "/metrics").status, c.from2);
        EXPECT_EQ(server->stop(), 0);
    }
}

TEST_P(Observability, JsonLogHasOneObjectPerRequestAndNoToken) {
    auto server = startServer({"--log-format", "json"});
    ASSERT_TRUE(server->started());
    const int port = server->port();
    Player p = createPlayer(port, "Logged");
    ASSERT_EQ(request(port, "POST", "/api/v1/scores", R"({"score": 3})", {bearer(p.token)}).status, 200);
    // Bytes a log reader would choke on (a quote, invalid UTF-8), in the target.
    EXPECT_EQ(request(port, "GET", "/api/v1/x\"\xff").status, 404);
    EXPECT_EQ(server->stop(), 0);

    const std::string log = server->log();
    EXPECT_EQ(log.find(p.token), std::string::npos);
    auto lines = jsonLines(log);
    ASSERT_EQ(lines.size(), 3u) << log;
    for (const auto& l : lines) {
        ASSERT_TRUE(l.is_object()) << log;
        for (const char* key : {"time", "client", "method", "target", "route", "status", "bytes", "ms"})
            EXPECT_TRUE(l.contains(key)) << key << " in " << l.dump();
    }
    // Each is logged once its reply is written: not always in the order sent.
    auto find = [&](int status) {
        for (const auto& l : lines)
            if (l.is_object() && l["status"] == status) return l;
        return json();
    };
    const json post = find(200), unknown = find(404);
    EXPECT_EQ(post["method"], "POST");
    EXPECT_EQ(post["target"], "/api/v1/scores");
    EXPECT_EQ(post["route"], "/api/v1/scores");
    EXPECT_EQ(post["client"], "127.0.0.1");
    EXPECT_EQ(unknown["route"], "");
    EXPECT_EQ(unknown["target"], "/api/v1/x?\xef\xbf\xbd");
}

TEST_P(Observability, BehindANamedProxyTheClientIsTheAddressItForwarded) {
    auto server = startServer({"--proxy-from", "127.0.0.1", "--rate-address", "2", "--log-format", "json"});
    ASSERT_TRUE(server->started());
    const int port = server->port();
    auto via = [&](const std::string& forwarded, const char* from = "127.0.0.1") {
        return requestFrom(from, port, "GET", "/api/v1/leaderboard", "", {{"X-Forwarded-For", forwarded}})
            .status;
    };
    // The limit is per forwarded client: what a client wrote before the
    // proxy's own entry does not count.
    EXPECT_EQ(via("203.0.113.7"), 200);
    EXPECT_EQ(via("198.51.100.1, 203.0.113.7"), 200);
    EXPECT_EQ(via("203.0.113.7"), 429);
    EXPECT_EQ(via("203.0.113.8"), 200);
    // From a peer that is not a proxy of ours the header means nothing.
    EXPECT_EQ(via("203.0.113.9", "127.0.0.2"), 200);
    EXPECT_EQ(via("203.0.113.9", "127.0.0.2"), 200);
    EXPECT_EQ(via("203.0.113.9", "127.0.0.2"), 429);
    // A client on the far side of the proxy is not the loopback.
    EXPECT_EQ(
        requestFrom("127.0.0.1", port, "GET", "/metrics", "", {{"X-Forwarded-For", "203.0.113.10"}}).status,
        403);
    EXPECT_EQ(server->stop(), 0);
    auto lines = jsonLines(server->log());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["client"], "203.0.113.7");
}

ROADSIDE_SERVER_BACKENDS(Observability);

} // namespace
} // namespace roadside::test
