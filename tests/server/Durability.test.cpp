// kill -9 while many clients write: every write the server acknowledged is
// there after a restart, on each backend.
#include "support/ServerTest.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace roadside::test {
namespace {

using nlohmann::json;

class Durability : public ServerTest {};

// What one writer saw acknowledged, and the most it may have sent.
struct Acked {
    Player player;
    std::int64_t score = 0, attemptedScore = 0;
    std::set<std::string> achievements;
    std::int64_t saveVersion = 0;
    json saveKeys;
};

TEST_P(Durability, KillNineLosesNoAcknowledgedWrite) {
    constexpr int kWriters = 12;
    constexpr int kAcksBeforeKill = 240;
    auto server = startServer();
    ASSERT_TRUE(server->started());
    const int port = server->port();
    std::vector<Acked> acked(kWriters);
    for (int w = 0; w < kWriters; ++w)
        acked[static_cast<std::size_t>(w)].player = createPlayer(port, "Writer " + std::to_string(w));

    std::atomic<int> acks{0};
    std::mutex mutex;
    std::condition_variable enough;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            Acked& a = acked[static_cast<std::size_t>(w)];
            const auto auth = bearer(a.player.token);
            const auto& ids = allAchievements();
            auto ack = [&] {
                if (++acks != kAcksBeforeKill) return;
                std::lock_guard lock(mutex);
                enough.notify_one();
            };
            // Writes until the server is gone: every reply other than the
            // expected one ends the writer.
            for (std::int64_t i = 1;; ++i) {
                a.attemptedScore = i * 10;
                if (request(port, "POST", "/api/v1/scores", json{{"score", i * 10}}.dump(), {auth}).status !=
                    200)
                    return;
                a.score = i * 10;
                ack();
                const std::string& id = ids[static_cast<std::size_t>(i + w) % ids.size()];
                if (request(port, "PUT", "/api/v1/achievements/" + id, "", {auth}).status != 204) return;
                a.achievements.insert(id);
                ack();
                json keys = {{"myMoney", i}, {"writer", w}};
                auto r = request(port, "PUT", "/api/v1/save",
                                 json{{"version", a.saveVersion}, {"keys", keys}}.dump(), {auth});
                if (r.status != 200) return;
                a.saveVersion = r.json()["version"].get<std::int64_t>();
                a.saveKeys = keys;
                ack();
            }
        });
    }
    {
        std::unique_lock lock(mutex);
        enough.wait(lock, [&] { return acks.load() >= kAcksBeforeKill; });
    }
    server->kill9(); // while the writers are still writing
    for (auto& t : writers)
        t.join();

    auto again = startServer();
    ASSERT_TRUE(again->started());
    for (const auto& a : acked) {
        SCOPED_TRACE("player " + std::to_string(a.player.id));
        auto me = request(again->port(), "GET", "/api/v1/me", "", {bearer(a.player.token)}).json();
        ASSERT_TRUE(me.is_object());
        if (a.score > 0) {
            // The write in flight at the kill may or may not have landed.
            EXPECT_GE(me["best"].get<std::int64_t>(), a.score);
            EXPECT_LE(me["best"].get<std::int64_t>(), a.attemptedScore);
        }
        std::set<std::string> held;
        for (const auto& id : me["achievements"])
            held.insert(id.get<std::string>());
        for (const auto& id : a.achievements)
            EXPECT_TRUE(held.count(id)) << id;
        if (a.saveVersion > 0) {
            auto save = request(again->port(), "GET", "/api/v1/save", "", {bearer(a.player.token)}).json();
            ASSERT_TRUE(save.is_object());
            EXPECT_GE(save["version"].get<std::int64_t>(), a.saveVersion);
            EXPECT_LE(save["version"].get<std::int64_t>(), a.saveVersion + 1);
            if (save["version"] == a.saveVersion) {
                EXPECT_EQ(save["keys"], a.saveKeys);
            }
        }
    }
    EXPECT_EQ(again->stop(), 0) << again->log();
}

ROADSIDE_SERVER_BACKENDS(Durability);

// PostgreSQL going away and coming back: the server says 503 meanwhile,
// keeps running, and serves again on fresh connections once it is back.
class DatabaseOutage : public ServerTest {};

TEST_P(DatabaseOutage, PostgresDownMeansUnavailableThenServedAgain) {
    auto server = startServer();
    ASSERT_TRUE(server->started());
    const int port = server->port();
    Player p = createPlayer(port, "Patient");
    ASSERT_EQ(request(port, "POST", "/api/v1/scores", R"({"score": 3})", {bearer(p.token)}).status, 200);

    std::string why;
    PostgresCluster* cluster = PostgresCluster::get(why);
    ASSERT_TRUE(cluster && cluster->stop()) << why;
    // Every pooled connection is broken now: each request finds out, none is stored.
    for (int i = 0; i < 6; ++i) {
        auto r = request(port, "POST", "/api/v1/scores", R"({"score": 9})", {bearer(p.token)});
        EXPECT_EQ(r.status, 503) << r.body;
        EXPECT_EQ(r.json()["error"], "storage unavailable");
    }
    EXPECT_EQ(request(port, "GET", "/healthz").status, 503);

    ASSERT_TRUE(cluster->restart());
    // Each broken connection reconnects on its next use, also those that
    // sat idle in the pool through the outage: requests at once use them all.
    std::vector<std::thread> clients;
    for (int i = 0; i < 16; ++i)
        clients.emplace_back([&] {
            auto me = request(port, "GET", "/api/v1/me", "", {bearer(p.token)});
            EXPECT_EQ(me.status, 200) << me.body;
        });
    for (auto& t : clients)
        t.join();
    auto r = request(port, "POST", "/api/v1/scores", R"({"score": 5})", {bearer(p.token)});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.json()["best"], 5);

    // Once more, with writes first: each finds its broken connection as it
    // begins, and begins again on a new session.
    ASSERT_TRUE(cluster->stop());
    ASSERT_TRUE(cluster->restart());
    std::vector<std::thread> posters;
    for (int i = 0; i < 16; ++i)
        posters.emplace_back([&, i] {
            auto post = request(port, "POST", "/api/v1/scores", "{\"score\": " + std::to_string(6 + i) + "}",
                                {bearer(p.token)});
            EXPECT_EQ(post.status, 200) << post.body;
        });
    for (auto& t : posters)
        t.join();
    auto me = request(port, "GET", "/api/v1/me", "", {bearer(p.token)});
    EXPECT_EQ(me.json()["best"], 21);
    EXPECT_EQ(me.json()["rank"], 1);
    EXPECT_EQ(server->stop(), 0) << server->log();
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseOutage, testing::Values(Backend::Postgres), backendName);

} // namespace
} // namespace roadside::test
