// The schema's version: a database made before it was kept is upgraded in
// place with its data, a newer one is refused, and servers starting at
// once on a fresh database agree on one schema.
#include "server/Migrations.h"
#include "support/ServerTest.h"
#include "support/Sql.h"

#include <thread>

namespace roadside::test {
namespace {

using nlohmann::json;

// The tables of a database made by the release before schema_version, as
// that release created them.
const char* const kReleaseSqlite = R"(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  player INTEGER PRIMARY KEY REFERENCES players(id), best INTEGER NOT NULL, reached INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS scores_order ON scores(best DESC, reached);
CREATE INDEX IF NOT EXISTS scores_reached ON scores(reached);
CREATE TABLE IF NOT EXISTS achievements(
  player INTEGER NOT NULL REFERENCES players(id), id TEXT NOT NULL, unlocked INTEGER NOT NULL,
  PRIMARY KEY(player, id));
CREATE TABLE IF NOT EXISTS saves(
  player INTEGER PRIMARY KEY REFERENCES players(id), version INTEGER NOT NULL, keys TEXT NOT NULL);
)";

// The same tables for PostgreSQL. Here scores_reached is a sequence that numbers the scores, where
// in SQLite it is an index, and the times are timestamps instead of integers.
const char* const kReleasePostgres = R"(
CREATE TABLE IF NOT EXISTS players(
  id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE,
  created TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE SEQUENCE IF NOT EXISTS scores_reached;
CREATE TABLE IF NOT EXISTS scores(
  player BIGINT PRIMARY KEY REFERENCES players(id), best BIGINT NOT NULL, reached BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS scores_order ON scores(best DESC, reached);
CREATE TABLE IF NOT EXISTS achievements(
  player BIGINT NOT NULL REFERENCES players(id), id TEXT NOT NULL,
  unlocked TIMESTAMPTZ NOT NULL DEFAULT now(), PRIMARY KEY(player, id));
CREATE TABLE IF NOT EXISTS saves(
  player BIGINT PRIMARY KEY REFERENCES players(id), version BIGINT NOT NULL, keys TEXT NOT NULL);
)";

// Three players (tokens and their BLAKE2b-256 hashes), Bo and Ana tied on
// 500 with Bo first, Cy ahead, Ana with an achievement and a save.
const std::string kTokenAna = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB";
const std::string kTokenBo = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";
const std::string kTokenCy = "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC";

// Fills the release's tables for either backend. Bo has the higher id but the lower reached number
// (1 against Ana's 2), so a ranking that broke ties by id would show up as wrong.
std::string releaseData(Backend backend) {
    // Pasted into the SQL unquoted, as an integer for SQLite and a function call for PostgreSQL.
    const std::string created = backend == Backend::Sqlite ? "1767225600" : "now()";
    std::string sql =
        "INSERT INTO players(id, name, token_hash, created) VALUES"
        "(1, 'Ana', '4aa2c4c4befded4dcc4a5e042f4bfb98e645f40cc8fb05b70e41855cc2823cf9', " +
        created +
        "),"
        "(2, 'Bo', '6476f304ff6cead626a44c0015ad648431d87dbbcfe38408c741d3973709841c', " +
        created +
        "),"
        "(3, 'Cy', '75c0de91f29671e61a303aa83ac5d392c04daa9b684180f955021ebebad272f9', " +
        created +
        ");"
        "INSERT INTO scores(player, best, reached) VALUES(1, 500, 2), (2, 500, 1), (3, 900, 3);"
        "INSERT INTO achievements(player, id, unlocked) VALUES(1, '" +
        std::string(kAchievementA) + "', " + created +
        ");"
        "INSERT INTO saves(player, version, keys) VALUES(1, 3, '{\"myMoney\":12,\"station\":\"north\"}');";
    // Rows inserted with explicit ids do not move a PostgreSQL sequence, so the next player would
    // be given id 1 and collide. After setval to 3 the next value is 4. SQLite needs nothing here,
    // since it takes the highest id plus one.
    if (backend == Backend::Postgres)
        sql += "SELECT setval('players_id_seq', 3); SELECT setval('scores_reached', 3);";
    return sql;
}

class Migrations : public ServerTest {
  protected:
    // A server expected not to start: its log.
    std::string failedStart() {
        // Built directly so that it gets a log of its own, apart from that of the server that ran
        // before it on the same database.
        ServerProcess s({"--database", database_, "--threads", "2", "--db-connections", "2"},
                        dir_.path() + "/refused.log");
        // Not fatal, so the log is returned to the caller even if the server did start.
        EXPECT_FALSE(s.started());
        return s.log();
    }
};

TEST_P(Migrations, ReleaseDatabaseIsUpgradedWithItsData) {
    const bool sqlite = GetParam() == Backend::Sqlite;
    // execSql gives an empty string on success and otherwise an error, which the failed comparison
    // prints.
    ASSERT_EQ(execSql(database_, sqlite ? kReleaseSqlite : kReleasePostgres), "");
    ASSERT_EQ(execSql(database_, releaseData(GetParam())), "");

    auto server = startServer();
    ASSERT_TRUE(server->started());
    const int port = server->port();
    struct Expected {
        const std::string* token;
        const char* name;
        std::int64_t best, rank;
    };
    // Bo comes before Ana because his 500 has the lower reached number.
    const Expected rows[] = {
        {&kTokenCy, "Cy", 900, 1}, {&kTokenBo, "Bo", 500, 2}, {&kTokenAna, "Ana", 500, 3}};
    for (const auto& e : rows) {
        SCOPED_TRACE(e.name);
        // Being let in with the old token shows that its stored hash came through the upgrade.
        auto me = request(port, "GET", "/api/v1/me", "", {bearer(*e.token)});
        ASSERT_EQ(me.status, 200) << me.body;
        EXPECT_EQ(me.json()["name"], e.name);
        EXPECT_EQ(me.json()["best"], e.best);
        EXPECT_EQ(me.json()["rank"], e.rank);
    }
    EXPECT_EQ(request(port, "GET", "/api/v1/me", "", {bearer(kTokenAna)}).json()["achievements"],
              json::array({kAchievementA}));
    // Each player's token is its first device.
    auto devices = request(port, "GET", "/api/v1/devices", "", {bearer(kTokenAna)}).json()["devices"];
    ASSERT_EQ(devices.size(), 1u) << devices;
    EXPECT_EQ(devices[0]["name"], "first device");
    EXPECT_EQ(devices[0]["current"], true);
    auto save = request(port, "GET", "/api/v1/save", "", {bearer(kTokenAna)});
    ASSERT_EQ(save.status, 200);
    EXPECT_EQ(save.json(), json::parse(R"({"version": 3, "keys": {"myMoney": 12, "station": "north"}})"));

    // What the release numbered goes on from where it stopped: a new
    // player's equal score ranks after the old ones, ids do not collide,
    // the save's version counts on.
    Player dee = createPlayer(port, "Dee");
    // The release's players hold ids 1 to 3.
    EXPECT_EQ(dee.id, 4);
    // Cy's 900 is ahead, and Bo and Ana reached 500 with numbers 1 and 2, so a later 500 comes
    // fourth.
    auto post = request(port, "POST", "/api/v1/scores", R"({"score": 500})", {bearer(dee.token)});
    EXPECT_EQ(post.json(), json::parse(R"({"best": 500, "rank": 4})"));
    // 600 passes the other scores of 500 but not Cy's 900.
    post = request(port, "POST", "/api/v1/scores", R"({"score": 600})", {bearer(kTokenBo)});
    EXPECT_EQ(post.json(), json::parse(R"({"best": 600, "rank": 2})"));
    // Names version 3, the one stored by the release, and the accepted write makes it 4.
    auto put = request(port, "PUT", "/api/v1/save", R"({"version": 3, "keys": {"myMoney": 13}})",
                       {bearer(kTokenAna)});
    EXPECT_EQ(put.json(), json::parse(R"({"version": 4})"));
    EXPECT_EQ(server->stop(), 0) << server->log();

    // Upgraded once: a restart finds the version it left and changes nothing.
    auto version = querySql(database_, "SELECT version FROM schema_version");
    ASSERT_TRUE(version);
    // Only a lower bound, so adding schema steps does not break this test.
    EXPECT_GE(std::stoll(*version), 1);
    EXPECT_EQ(querySql(database_, "SELECT COUNT(*) FROM schema_version"), "1");
    auto again = startServer();
    ASSERT_TRUE(again->started());
    EXPECT_EQ(request(again->port(), "GET", "/api/v1/me", "", {bearer(kTokenBo)}).json()["rank"], 2);
    EXPECT_EQ(again->stop(), 0);
    // Compares with the value read before the restart, whatever number that was.
    EXPECT_EQ(querySql(database_, "SELECT version FROM schema_version"), version);
}

// A database of the release that kept its schema in three steps, with
// the same players: every token goes on working as its player's first
// device, and devices can be linked.
TEST_P(Migrations, ThreeStepDatabaseGainsDevicesWithEveryTokenKept) {
    const bool sqlite = GetParam() == Backend::Sqlite;
    // A step's position gives its version: having run steps[0] to steps[2], a database is at
    // version 3.
    const auto& steps = sqlite ? server::sqliteSchemaSteps() : server::postgresSchemaSteps();
    // Makes sure the three indexes used below exist and that at least one step is left for the
    // server to run.
    ASSERT_GT(steps.size(), 3u);
    ASSERT_EQ(execSql(database_, steps[0]), "");
    // The data goes in between the first step and the second, so the later steps have to carry
    // existing rows along and not just change empty tables.
    ASSERT_EQ(execSql(database_, releaseData(GetParam())), "");
    ASSERT_EQ(execSql(database_, steps[1]), "");
    ASSERT_EQ(execSql(database_, steps[2]), "");
    // Written by hand, as the steps were run without a server to record them. The 3 tells the
    // server to go on with steps[3] and not to repeat the earlier ones.
    ASSERT_EQ(execSql(database_, "CREATE TABLE schema_version(version BIGINT NOT NULL);"
                                 "INSERT INTO schema_version(version) VALUES(3)"),
              "");

    auto server = startServer();
    ASSERT_TRUE(server->started()) << server->log();
    const int port = server->port();
    // The version ends as the number of steps, which shows that the server ran every one that was
    // left.
    EXPECT_EQ(querySql(database_, "SELECT version FROM schema_version"), std::to_string(steps.size()));
    const std::pair<const std::string*, const char*> players[] = {
        {&kTokenAna, "Ana"}, {&kTokenBo, "Bo"}, {&kTokenCy, "Cy"}};
    for (const auto& [token, name] : players) {
        SCOPED_TRACE(name);
        auto me = request(port, "GET", "/api/v1/me", "", {bearer(*token)});
        ASSERT_EQ(me.status, 200) << me.body;
        EXPECT_EQ(me.json()["name"], name);
        auto devices = request(port, "GET", "/api/v1/devices", "", {bearer(*token)}).json()["devices"];
        ASSERT_EQ(devices.size(), 1u) << devices;
        EXPECT_EQ(devices[0]["name"], "first device");
        EXPECT_EQ(devices[0]["current"], true);
    }
    EXPECT_EQ(request(port, "GET", "/api/v1/me", "", {bearer(kTokenCy)}).json()["rank"], 1);

    // Bo's second device takes his game.
    auto code = request(port, "POST", "/api/v1/link-codes", "", {bearer(kTokenBo)});
    ASSERT_EQ(code.status, 201) << code.body;
    // Sent without a token, as a new device has none yet. The code made with Bo's token is what
    // ties it to his player.
    auto linked = request(port, "POST", "/api/v1/devices",
                          json{{"code", code.json()["code"]}, {"name", "tablet"}}.dump());
    ASSERT_EQ(linked.status, 201) << linked.body;
    // Bo's id in releaseData.
    EXPECT_EQ(linked.json()["player"], 2);
    // Uses the token handed to the new device, not Bo's old one, to show that both lead to the
    // same player.
    auto me = request(port, "GET", "/api/v1/me", "", {bearer(linked.json()["token"].get<std::string>())});
    EXPECT_EQ(me.json()["name"], "Bo");
    EXPECT_EQ(me.json()["best"], 500);
    EXPECT_EQ(server->stop(), 0) << server->log();
}

TEST_P(Migrations, NewerSchemaIsRefusedAndLeftAlone) {
    // A first server creates the current schema and a player, and is stopped before the version is
    // changed, so the refusal below can come only from that number.
    auto server = startServer();
    ASSERT_TRUE(server->started());
    Player p = createPlayer(server->port(), "Kept");
    EXPECT_EQ(server->stop(), 0);
    ASSERT_EQ(execSql(database_, "UPDATE schema_version SET version = 1000000"), "");

    std::string log = failedStart();
    EXPECT_NE(log.find("the database's schema is version 1000000, newer than this roadside-server knows"),
              std::string::npos)
        << log;
    // A refused start must write nothing: the version is neither lowered nor replaced, and the
    // player's row is still there.
    EXPECT_EQ(querySql(database_, "SELECT version FROM schema_version"), "1000000");
    EXPECT_EQ(querySql(database_, "SELECT name FROM players WHERE id = " + std::to_string(p.id)), "Kept");
}

TEST_P(Migrations, ServersStartingTogetherShareOneSchema) {
    constexpr int kServers = 3;
    // Sized before the threads start, so each fills its own slot without a lock and the vector
    // never moves under them.
    std::vector<std::unique_ptr<ServerProcess>> servers(kServers);
    std::vector<std::thread> starting;
    for (int i = 0; i < kServers; ++i)
        starting.emplace_back([&, i] {
            // Constructed inside the threads so that the starts overlap and compete to create the
            // schema. Each server writes to its own log file, told apart by its index.
            servers[static_cast<std::size_t>(i)] = std::make_unique<ServerProcess>(
                std::vector<std::string>{"--database", database_, "--threads", "2", "--db-connections", "2",
                                         "--rate-address", "0"},
                dir_.path() + "/together-" + std::to_string(i) + ".log");
        });
    for (auto& t : starting)
        t.join();
    // The servers are checked here, after the joins, because an ASSERT in a thread would only
    // leave that thread's function.
    for (auto& s : servers) {
        ASSERT_TRUE(s->started()) << s->log();
        Player p = createPlayer(s->port(), "Together");
        EXPECT_EQ(request(s->port(), "POST", "/api/v1/scores", R"({"score": 1})", {bearer(p.token)}).status,
                  200);
    }
    // Two servers that both thought the database was fresh would have left more than one row.
    EXPECT_EQ(querySql(database_, "SELECT COUNT(*) FROM schema_version"), "1");
    // One score from each of the three servers, all in the same table.
    EXPECT_EQ(querySql(database_, "SELECT COUNT(*) FROM scores"), "3");
    // Stopped only after all three have served, so they were using the schema side by side until
    // now.
    for (auto& s : servers)
        EXPECT_EQ(s->stop(), 0) << s->log();
}

ROADSIDE_SERVER_BACKENDS(Migrations);

} // namespace
} // namespace roadside::test
