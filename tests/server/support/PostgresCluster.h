#pragma once
// A throwaway PostgreSQL cluster for this test process: initdb and pg_ctl
// from Debian's postgresql package, in a folder under /tmp, reachable only
// through a unix socket in that folder. As root it runs as the `postgres`
// user (PostgreSQL refuses root). Stopped and removed at exit.
#include <string>
#include <vector>

namespace roadside::test {

class PostgresCluster {
  public:
    // The process's cluster, started on first use; null when it cannot run
    // here, with the reason in `why`.
    static PostgresCluster* get(std::string& why);

    // A new empty database; its URI for roadside-server --database.
    std::string createDatabase();

    // Stops the cluster (fast shutdown: clients are disconnected) and starts
    // it again on the same data; true on success.
    bool stop();
    bool restart();

    ~PostgresCluster();

  private:
    PostgresCluster() = default;
    bool start(std::string& why);
    bool pgCtl(const std::vector<std::string>& args);

    std::string dir_, bin_, user_;
    int databases_ = 0;
    bool running_ = false;
};

} // namespace roadside::test
