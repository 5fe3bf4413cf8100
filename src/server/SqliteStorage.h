#pragma once
// Storage in one SQLite file: WAL, synchronous=FULL (a commit is on disk
// before it returns). Reads share a pool of connections; all writes go
// through one connection and one writer thread that commits every request
// waiting at that moment in one transaction (GroupCommit), instead of a
// commit and a sync for each. Other processes sharing the file wait on the
// busy timeout.
#include "server/ConnectionPool.h"
#include "server/Storage.h"

#include <memory>
#include <string>

namespace roadside::server {

class GroupCommit;
class SqliteConnection;

class SqliteStorage : public Storage {
  public:
    // Opens (and creates) the file with `readers` reading connections and
    // one writing; throws StorageError when it cannot.
    SqliteStorage(const std::string& path, int readers);
    ~SqliteStorage() override;
    void read(const Work& work) override;
    void write(const Work& work) override;
    StorageStats stats() override;
    void onCommitBatch(std::function<void(std::size_t)> observe) override;

  private:
    ConnectionPool<SqliteConnection> readers_;
    std::unique_ptr<SqliteConnection> writer_;
    std::unique_ptr<GroupCommit> commits_; // after writer_: stops before it closes
};

} // namespace roadside::server
