// Several servers on one PostgreSQL behind Debian's nginx serve one game:
// what one stores the other ranks, the rate limits hold across them, and
// one killed under load loses no acknowledged write while the other
// answers.
#include "support/Nginx.h"
#include "support/ServerTest.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace roadside::test {
namespace {

using nlohmann::json;

// Runs two servers on one database, with nginx in front, and checks that it makes no difference
// which of them takes a request. Each test calls startPair first and startNginx after it where it
// needs the proxy, since the nginx configuration is built from the ports of the running pair.
// Requests then go to a_, to b_ or through nginx, and what one server stored or counted is read
// back from the other. The database is all the two share, so agreement between them has to come
// through it.
class ManyServers : public ServerTest {
  protected:
    // A skip in the base SetUp only returns from that function, so it is checked for here before
    // going on.
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        if (NginxProcess::binary().empty()) GTEST_SKIP() << "nginx is not installed (scripts/install-deps)";
    }

    // Two servers on this test's database, told that 127.0.0.1 (nginx) is a proxy.
    void startPair(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--proxy-from", "127.0.0.1", "--connections-per-address", "0"};
        all.insert(all.end(), args.begin(), args.end());
        a_ = startServer(all);
        b_ = startServer(all);
    }

    // nginx in front of both, as dist/nginx/roadside does it.
    std::unique_ptr<NginxProcess> startNginx() {
        const int a = a_->port(), b = b_->port();
        // With max_fails=1 nginx leaves a server alone for 30 seconds after one failure, so a
        // killed one soon stops costing requests. A POST already sent to a server is not passed on
        // to the next, as nginx does that only for idempotent methods. Keeping upstream
        // connections open needs HTTP/1.1 and the emptied Connection header.
        auto n = std::make_unique<NginxProcess>(dir_.path(), [a, b](int port) {
            return "  upstream roadside {\n    server 127.0.0.1:" + std::to_string(a) +
                   " max_fails=1 fail_timeout=30s;\n    server 127.0.0.1:" + std::to_string(b) +
                   " max_fails=1 fail_timeout=30s;\n    keepalive 16;\n  }\n  server {\n    listen "
                   "127.0.0.1:" +
                   std::to_string(port) +
                   ";\n    location / {\n      proxy_pass http://roadside;\n      proxy_http_version 1.1;\n"
                   "      proxy_set_header Connection \"\";\n      proxy_set_header Host $host;\n"
                   "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
                   "      proxy_set_header X-Forwarded-Proto $scheme;\n"
                   "      proxy_next_upstream error timeout;\n    }\n  }\n";
        });
        // An ASSERT cannot be used in a function that returns a value, so callers assert started()
        // again themselves.
        EXPECT_TRUE(n->started()) << n->log();
        return n;
    }

    std::unique_ptr<ServerProcess> a_, b_;
};

TEST_P(ManyServers, WhatOneStoresTheOtherRanks) {
    startPair({});
    ASSERT_TRUE(a_->started() && b_->started());
    auto nginx = startNginx();
    ASSERT_TRUE(nginx->started());
    // Players made on either; equal scores rank by who reached them first,
    // whichever server took them.
    Player ana = createPlayer(a_->port(), "Ana"), bo = createPlayer(b_->port(), "Bo"),
           cy = createPlayer(nginx->port(), "Cy");
    // Returns only the body: an error reply would differ from the expected object and fail the
    // comparison.
    auto post = [](int port, const Player& p, int score) {
        return request(port, "POST", "/api/v1/scores", json{{"score", score}}.dump(), {bearer(p.token)})
            .json();
    };
    EXPECT_EQ(post(a_->port(), ana, 50), json::parse(R"({"best": 50, "rank": 1})"));
    EXPECT_EQ(post(b_->port(), bo, 50), json::parse(R"({"best": 50, "rank": 2})"));
    EXPECT_EQ(post(nginx->port(), cy, 70), json::parse(R"({"best": 70, "rank": 1})"));
    struct Expected {
        const Player* player;
        int best, rank;
    };
    // Ana and Bo both have 50, but Ana's was stored first, through a_, so she stays ahead of Bo on
    // every port.
    const Expected rows[] = {{&cy, 70, 1}, {&ana, 50, 2}, {&bo, 50, 3}};
    for (int port : {a_->port(), b_->port(), nginx->port()})
        for (const auto& e : rows) {
            auto me = request(port, "GET", "/api/v1/me", "", {bearer(e.player->token)}).json();
            EXPECT_EQ(me["best"], e.best) << port;
            EXPECT_EQ(me["rank"], e.rank) << port;
        }
    auto board = request(b_->port(), "GET", "/api/v1/leaderboard").json();
    EXPECT_EQ(board["entries"], json::parse(R"([{"rank": 1, "name": "Cy", "score": 70},
        {"rank": 2, "name": "Ana", "score": 50}, {"rank": 3, "name": "Bo", "score": 50}])"));
}

TEST_P(ManyServers, RateLimitsHoldAcrossServers) {
    startPair({"--rate-token", "4", "--rate-address", "6"});
    ASSERT_TRUE(a_->started() && b_->started());
    auto nginx = startNginx();
    ASSERT_TRUE(nginx->started());
    // A token's four a minute, spread over both servers.
    Player p = createPlayer(a_->port(), "Limited");
    // Four requests from one address stay under the six an address may make, so only the token's
    // limit is used up.
    const int ports[] = {a_->port(), b_->port(), a_->port(), b_->port()};
    for (int port : ports)
        EXPECT_EQ(requestFrom("127.0.0.3", port, "GET", "/api/v1/me", "", {bearer(p.token)}).status, 200);
    // A fresh address, so the refusal can only come from the token's count.
    auto over = requestFrom("127.0.0.4", b_->port(), "GET", "/api/v1/me", "", {bearer(p.token)});
    EXPECT_EQ(over.status, 429);
    // Four a minute is one every 60 / 4 = 15 seconds.
    EXPECT_EQ(over.header("retry-after"), "15");
    EXPECT_EQ(requestFrom("127.0.0.4", a_->port(), "GET", "/api/v1/me", "", {bearer(p.token)}).status, 429);

    // An address's six a minute through nginx, which takes turns between
    // the servers; another address is not held back.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(requestFrom("127.0.0.2", nginx->port(), "GET", "/api/v1/leaderboard").status, 200) << i;
    // Taking turns, each server has seen about three of the six, so a count kept by each server
    // alone would let this seventh through.
    EXPECT_EQ(requestFrom("127.0.0.2", nginx->port(), "GET", "/api/v1/leaderboard").status, 429);
    EXPECT_EQ(requestFrom("127.0.0.5", nginx->port(), "GET", "/api/v1/leaderboard").status, 200);
}

TEST_P(ManyServers, WrongLinkCodesCountOnEveryServer) {
    // Zero lifts the general limit per address, leaving the count of wrong codes as the only cause
    // of a 429.
    startPair({"--rate-address", "0"});
    ASSERT_TRUE(a_->started() && b_->started());
    Player ana = createPlayer(a_->port(), "Ana");
    auto made = request(a_->port(), "POST", "/api/v1/link-codes", "", {bearer(ana.token)});
    ASSERT_EQ(made.status, 201) << made.body;
    const std::string code = made.json()["code"];
    // Sends no token: the code alone decides whether the device is linked.
    auto link = [](const char* from, int port, const std::string& c) {
        return requestFrom(from, port, "POST", "/api/v1/devices",
                           json{{"code", c}, {"name", "phone"}}.dump());
    };
    // Ten wrong codes, half on each server: the eleventh try is refused on
    // both, even with the right code; another address still links.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(
            link("127.0.0.6", i % 2 ? b_->port() : a_->port(), "2345-678" + std::to_string(2 + i % 8)).status,
            404)
            << i;
    for (int port : {a_->port(), b_->port()}) {
        auto refused = link("127.0.0.6", port, code);
        EXPECT_EQ(refused.status, 429) << port;
        // Ten a minute is one every 60 / 10 = 6 seconds.
        EXPECT_EQ(refused.header("retry-after"), "6");
    }
    // The same code still works, so the refused tries above did not use it up.
    EXPECT_EQ(link("127.0.0.7", b_->port(), code).status, 201);
}

TEST_P(ManyServers, OneKilledUnderLoadLosesNothingAcknowledged) {
    constexpr int kWriters = 8;
    constexpr int kAcksBeforeKill = 120, kAcksAfterKill = 120;
    startPair({});
    ASSERT_TRUE(a_->started() && b_->started());
    auto nginx = startNginx();
    ASSERT_TRUE(nginx->started());
    const int port = nginx->port();
    std::vector<Player> players;
    for (int w = 0; w < kWriters; ++w)
        players.push_back(createPlayer(port, "Writer " + std::to_string(w)));

    // Each writer touches only its own element, and the main thread reads them after the joins, so
    // no lock is needed.
    std::vector<std::int64_t> acked(kWriters, 0);
    std::atomic<int> acks{0};
    std::atomic<bool> killed{false};
    std::atomic<int> acksAfterKill{0};
    std::mutex mutex;
    std::condition_variable progress;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            // Posts rising scores until enough were acknowledged after the
            // kill; a refused post (the one in flight at the kill) is retried.
            for (std::int64_t i = 1; acksAfterKill.load() < kAcksAfterKill && i < 100000; ++i) {
                auto r = request(port, "POST", "/api/v1/scores", json{{"score", i}}.dump(),
                                 {bearer(players[static_cast<std::size_t>(w)].token)});
                // The loop still counts up, so the next try carries the next higher score. The
                // refused one may have been stored all the same, with only its reply lost.
                if (r.status != 200) continue;
                acked[static_cast<std::size_t>(w)] = i;
                ++acks;
                // A reply already on its way at the kill may be counted here, but each writer has
                // just one request open, so the 120 cannot be reached without b_.
                if (killed) ++acksAfterKill;
                // The count is raised before the lock is taken, so the waiting thread either sees
                // it in its check or is already asleep and gets the notice. Without the lock a
                // notice could fall between the two and be lost.
                std::lock_guard lock(mutex);
                progress.notify_all();
            }
        });
    {
        std::unique_lock lock(mutex);
        progress.wait(lock, [&] { return acks.load() >= kAcksBeforeKill; });
    }
    a_->kill9();
    killed = true;
    for (auto& t : writers)
        t.join();
    // Fails if the writers ran out of scores before enough were acknowledged.
    EXPECT_GE(acksAfterKill.load(), kAcksAfterKill);
    for (int w = 0; w < kWriters; ++w) {
        auto me = request(b_->port(), "GET", "/api/v1/me", "",
                          {bearer(players[static_cast<std::size_t>(w)].token)});
        ASSERT_EQ(me.status, 200);
        // At least, not equal: a score committed just before the kill may never have been
        // acknowledged. With 40 acknowledged and 41 stored but unanswered, best is 41.
        EXPECT_GE(me.json()["best"].get<std::int64_t>(), acked[static_cast<std::size_t>(w)]) << w;
    }
    EXPECT_EQ(b_->stop(), 0) << b_->log();
}

INSTANTIATE_TEST_SUITE_P(Backends, ManyServers, testing::Values(Backend::Postgres), backendName);

} // namespace
} // namespace roadside::test
