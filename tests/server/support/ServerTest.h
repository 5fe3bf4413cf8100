#pragma once
// Fixtures for tests of the real server: a temporary folder, a database of
// the backend under test (a SQLite file, or a database of this process's
// PostgreSQL cluster), servers started on it, and the API calls tests make.
#include "HttpClient.h"
#include "PostgresCluster.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roadside::test {

enum class Backend { Sqlite, Postgres };

std::string backendName(const testing::TestParamInfo<Backend>& info);

struct Player {
    std::int64_t id = 0;
    std::string token;
};

class ServerTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override;

    // A server on this test's database; `args` are added to its command line.
    std::unique_ptr<ServerProcess> startServer(const std::vector<std::string>& args = {});

    // POST /api/v1/players; fails the test when refused.
    Player createPlayer(int port, const std::string& name);

    ScratchDir dir_;
    std::string database_;
    int servers_ = 0;
};

// Two achievement identifiers the build knows (its game-services settings).
extern const char* const kAchievementA;
extern const char* const kAchievementB;
// All 27 of them.
const std::vector<std::string>& allAchievements();

#define ROADSIDE_SERVER_BACKENDS(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, testing::Values(Backend::Sqlite, Backend::Postgres),           \
                             backendName)

} // namespace roadside::test
