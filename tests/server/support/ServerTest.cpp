/*
 * Prepares a database for the backend named by the test's parameter and runs real server processes
 * on it. SetUp must settle the database address first, because startServer puts it on each
 * server's command line. Servers started in one test therefore share the same stored data. Player
 * creation goes through HTTP to a port the test supplies, so it needs a running server.
 */
#include "ServerTest.h"

#include "roadside/BuildSettings.h"

namespace roadside::test {

const char* const kAchievementA = ROADSIDE_ACHIEVEMENT_ROOKIE_STATION_OPERATOR;
const char* const kAchievementB = ROADSIDE_ACHIEVEMENT_EXPERT_BUILDER;

const std::vector<std::string>& allAchievements() {
    static const std::vector<std::string> ids = {
        ROADSIDE_ACHIEVEMENT_ROOKIE_STATION_OPERATOR,
        ROADSIDE_ACHIEVEMENT_ADVANCED_STATION_OPERATOR,
        ROADSIDE_ACHIEVEMENT_AMAZING_STATION_OPERATOR,
        ROADSIDE_ACHIEVEMENT_GREAT_STATION_OPERATOR,
        ROADSIDE_ACHIEVEMENT_SUPERNATURAL_STATION_OPERATOR,
        ROADSIDE_ACHIEVEMENT_EXPERT_STATION_OPERATOR,
        ROADSIDE_ACHIEVEMENT_NOVICE_FINGER_OPERATOR,
        ROADSIDE_ACHIEVEMENT_ADVANCED_FINGER_OPERATOR,
        ROADSIDE_ACHIEVEMENT_INDESTRUCTIBLE_FINGER_OPERATOR,
        ROADSIDE_ACHIEVEMENT_SPIRITED_FINGER_OPERATOR,
        ROADSIDE_ACHIEVEMENT_NOVICE_GAS_STATION_WORKER,
        ROADSIDE_ACHIEVEMENT_GAS_STATION_WORKER_ADVANCED,
        ROADSIDE_ACHIEVEMENT_AMAZING_GAS_STATION_WORKER,
        ROADSIDE_ACHIEVEMENT_SPACE_GAS_STATION_WORKER,
        ROADSIDE_ACHIEVEMENT_SUPERHUMAN_GAS_STATION_WORKER,
        ROADSIDE_ACHIEVEMENT_NOVICE_BUSINESSMAN,
        ROADSIDE_ACHIEVEMENT_ADVANCED_BUSINESSMAN,
        ROADSIDE_ACHIEVEMENT_SHARK_BUSINESSMAN,
        ROADSIDE_ACHIEVEMENT_GLOBAL_BUSINESSMAN,
        ROADSIDE_ACHIEVEMENT_GALACTIC_BUSINESSMAN,
        ROADSIDE_ACHIEVEMENT_DIVINE_BUSINESSMAN,
        ROADSIDE_ACHIEVEMENT_BARTENDER_NOVICE,
        ROADSIDE_ACHIEVEMENT_ADVANCED_BARTENDER,
        ROADSIDE_ACHIEVEMENT_EXPERT_BARTENDER,
        ROADSIDE_ACHIEVEMENT_NOVICE_BUILDER,
        ROADSIDE_ACHIEVEMENT_ADVANCED_BUILDER,
        ROADSIDE_ACHIEVEMENT_EXPERT_BUILDER,
    };
    return ids;
}

// The result becomes part of the test's name, so it keeps to letters that gtest accepts there.
std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "sqlite" : "postgres";
}

void ServerTest::SetUp() {
    // With no folder, the SQLite path would become "/server.sqlite" in the root directory, so
    // setup stops here.
    ASSERT_FALSE(dir_.path().empty());
    if (GetParam() == Backend::Sqlite) {
        database_ = dir_.path() + "/server.sqlite";
        return;
    }
    std::string why;
    PostgresCluster* cluster = PostgresCluster::get(why);
    // A skip in SetUp also keeps the test body from running, so a machine without a usable cluster
    // reports the reason instead of a failure.
    if (!cluster) GTEST_SKIP() << why;
    database_ = cluster->createDatabase();
}

std::unique_ptr<ServerProcess> ServerTest::startServer(const std::vector<std::string>& args) {
    // No rate limits unless a test sets them: the tests make many requests from one address.
    std::vector<std::string> all = {"--database",     database_, "--threads",    "4", "--db-connections", "4",
                                    "--rate-address", "0",       "--rate-token", "0"};
    all.insert(all.end(), args.begin(), args.end());
    // The counter rises before use: the first log is server-1.log, and a second server in the same
    // test writes server-2.log.
    auto s =
        std::make_unique<ServerProcess>(all, dir_.path() + "/server-" + std::to_string(++servers_) + ".log");
    EXPECT_TRUE(s->started()) << s->log();
    return s;
}

Player ServerTest::createPlayer(int port, const std::string& name) {
    auto r = request(port, "POST", "/api/v1/players", nlohmann::json{{"name", name}}.dump());
    EXPECT_EQ(r.status, 201) << r.body;
    auto j = r.json();
    // EXPECT records the failure but does not leave the function, so a refused request returns
    // here with id 0 and no token.
    if (r.status != 201 || !j.is_object()) return {};
    return {j["player"].get<std::int64_t>(), j["token"].get<std::string>()};
}

} // namespace roadside::test
