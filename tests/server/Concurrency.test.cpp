// Many clients at once: score posts from many players and from one, equal
// scores, and the cloud-save conflict between two devices, on each backend.
#include "support/ServerTest.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

namespace roadside::test {
namespace {

using nlohmann::json;

// Puts parallel load on one server and then checks, with the threads finished, that the stored
// result is one that handling the requests one at a time could have given. Players are created
// before the threads start, so the threads only read the shared port and tokens and report through
// atomic counters. The two-device test uses no threads: it plays a fixed order of saves, so each
// version conflict can be predicted exactly.
class Concurrency : public ServerTest {};

// Calls work(0) to work(n - 1), each on its own thread and in no fixed order. It returns only
// after joining them all, so callers can capture locals by reference and read the results right
// after. An exception that escapes work ends the whole process.
void inParallel(int n, const std::function<void(int)>& work) {
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back(work, i);
    for (auto& t : threads)
        t.join();
}

// Each player posts from one thread, but the 32 threads overlap, so ranks keep changing while
// scores arrive. Only the final board is checked for order.
TEST_P(Concurrency, ScorePostsFromManyClientsRankConsistently) {
    constexpr int kPlayers = 32;
    constexpr int kTied = 8; // players 0..7 all reach the same best
    auto server = startServer();
    ASSERT_TRUE(server->started());
    const int port = server->port();
    std::vector<Player> players(kPlayers);
    for (int i = 0; i < kPlayers; ++i)
        players[static_cast<std::size_t>(i)] = createPlayer(port, "P" + std::to_string(i));

    // Player i posts 1..20 and its best in a shuffled order.
    auto bestOf = [](int i) { return i < kTied ? 1000 : 100 + i; };
    std::atomic<int> failures{0};
    inParallel(kPlayers, [&](int i) {
        std::vector<int> scores;
        for (int s = 1; s <= 20; ++s)
            scores.push_back(s);
        scores.push_back(bestOf(i));
        // Seeding with the player's index gives each player its own order, and the same one on the
        // next run.
        std::shuffle(scores.begin(), scores.end(), std::mt19937(static_cast<unsigned>(i)));
        for (int s : scores) {
            auto r = request(port, "POST", "/api/v1/scores", json{{"score", s}}.dump(),
                             {bearer(players[static_cast<std::size_t>(i)].token)});
            // The best in a reply may be higher than the score just posted, but never lower. The
            // status is tested first, so an error reply is not read for a "best" it may lack.
            if (r.status != 200 || r.json()["best"].get<int>() < s) ++failures;
        }
    });
    EXPECT_EQ(failures.load(), 0);

    auto board = request(port, "GET", "/api/v1/leaderboard?limit=100").json();
    // Stops the test on a short board, since the loops below index the entries by rank.
    ASSERT_EQ(board["entries"].size(), static_cast<std::size_t>(kPlayers));
    for (int rank = 1; rank <= kPlayers; ++rank) {
        const auto& e = board["entries"][static_cast<std::size_t>(rank - 1)];
        EXPECT_EQ(e["rank"], rank);
        // The tied eight first, then 131 down to 108.
        EXPECT_EQ(e["score"], rank <= kTied ? 1000 : 100 + kPlayers - (rank - kTied));
    }
    // Each player's own rank is its place on the board, ties included.
    for (int i = 0; i < kPlayers; ++i) {
        auto me = request(port, "GET", "/api/v1/me", "", {bearer(players[static_cast<std::size_t>(i)].token)})
                      .json();
        EXPECT_EQ(me["best"], bestOf(i));
        // The order among the tied eight depends on whose 1000 arrived first, so it cannot be
        // written down. Instead, the entry at the player's own rank must bear that player's name.
        const auto& entry = board["entries"][static_cast<std::size_t>(me["rank"].get<int>() - 1)];
        EXPECT_EQ(entry["name"], "P" + std::to_string(i));
    }
}

TEST_P(Concurrency, OnePlayerFromManyDevicesKeepsTheHighest) {
    auto server = startServer({"--rate-token", "0"});
    const int port = server->port();
    Player p = createPlayer(port, "Everywhere");
    // Device d posts d * 10 to d * 10 + 9, so the 16 devices cover 0 to 159 without repeats. The
    // replies are not checked; the highest, 15 * 10 + 9 = 159, must win whatever the order of
    // arrival.
    inParallel(16, [&](int d) {
        for (int k = 0; k < 10; ++k)
            request(port, "POST", "/api/v1/scores", json{{"score", d * 10 + k}}.dump(), {bearer(p.token)});
    });
    auto me = request(port, "GET", "/api/v1/me", "", {bearer(p.token)}).json();
    EXPECT_EQ(me["best"], 159);
    EXPECT_EQ(me["rank"], 1);
}

struct SaveStep {
    // Used only in the trace. Both devices send the same token, so the server can tell them apart
    // only by the version they send.
    int device;
    const char* method;
    int version; // sent (PUT)
    int money;   // sent (PUT)
    int status;
    json reply;
    bool staleOk; // sent (PUT)
};

// A save is stored only if it names the version now stored, and the version then goes up by one.
// With version 2 stored, both 1 and 3 are refused, so a number that is too high is as stale as one
// too low.
TEST_P(Concurrency, CloudSaveConflictBetweenTwoDevices) {
    auto server = startServer();
    const int port = server->port();
    Player p = createPlayer(port, "Two Phones");
    const SaveStep steps[] = {
        {1, "GET", 0, 0, 404, {{"error", "no save"}}, false},
        {1, "PUT", 0, 10, 200, {{"version", 1}}, false},
        // The second phone never saw version 1.
        {2, "PUT", 0, 99, 409, {{"error", "stale save"}, {"version", 1}}, false},
        {2, "GET", 0, 0, 200, {{"version", 1}, {"keys", {{"myMoney", 10}}}}, false},
        {2, "PUT", 1, 99, 200, {{"version", 2}}, false},
        {1, "PUT", 1, 11, 409, {{"error", "stale save"}, {"version", 2}}, false},
        {1, "PUT", 3, 11, 409, {{"error", "stale save"}, {"version", 2}}, false},
        // Asked for, a stale save is an answer, and nothing is stored.
        {1, "PUT", 1, 12, 200, {{"stale", true}, {"version", 2}}, true},
        {1, "PUT", 2, 13, 200, {{"version", 3}}, true},
        {2, "PUT", 2, 98, 200, {{"stale", true}, {"version", 3}}, true},
        {1, "GET", 0, 0, 200, {{"version", 3}, {"keys", {{"myMoney", 13}}}}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("device " + std::to_string(s.device) + " " + s.method + " v" +
                     std::to_string(s.version));
        std::string body = std::string(s.method) == "PUT"
                               ? json{{"version", s.version}, {"keys", {{"myMoney", s.money}}}}.dump()
                               : "";
        // Puts the member before the closing brace, so {...,"version":1} becomes {...,"version":1,
        // "staleOk": true}. Only PUT steps may set the flag: on the empty body of a GET, size() -
        // 1 would wrap around and insert would throw.
        if (s.staleOk) body.insert(body.size() - 1, R"(, "staleOk": true)");
        auto r = request(port, s.method, "/api/v1/save", body, {bearer(p.token)});
        EXPECT_EQ(r.status, s.status) << r.body;
        EXPECT_EQ(r.json(), s.reply);
    }
    // Version 3 is the current one, so only the "yes" can cause the refusal.
    auto odd = request(port, "PUT", "/api/v1/save", R"({"version": 3, "keys": {}, "staleOk": "yes"})",
                       {bearer(p.token)});
    EXPECT_EQ(odd.status, 400);
    EXPECT_EQ(odd.json(), json({{"error", "\"staleOk\" must be true or false"}}));
}

// In each round 16 threads send the same version. One must win, and the other 15 must be told the
// version that the winner created.
TEST_P(Concurrency, RacingSavesOfOneVersionStoreExactlyOne) {
    auto server = startServer({"--rate-token", "0"});
    const int port = server->port();
    Player p = createPlayer(port, "Racer");
    // The second round builds on the first: it sends version 1, which is current only if exactly
    // one save was stored before.
    for (int first : {0, 1}) { // the first save (an insert), then an update
        std::atomic<int> stored{0}, conflicts{0};
        inParallel(16, [&](int d) {
            auto r = request(port, "PUT", "/api/v1/save",
                             json{{"version", first}, {"keys", {{"device", d}}}}.dump(), {bearer(p.token)});
            if (r.status == 200 && r.json()["version"] == first + 1) ++stored;
            // Any other reply adds to neither counter, so an unexpected error shows up as a wrong
            // total below.
            if (r.status == 409 && r.json()["version"] == first + 1) ++conflicts;
        });
        EXPECT_EQ(stored.load(), 1) << "from version " << first;
        EXPECT_EQ(conflicts.load(), 15) << "from version " << first;
    }
}

ROADSIDE_SERVER_BACKENDS(Concurrency);

} // namespace
} // namespace roadside::test
