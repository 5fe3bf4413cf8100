#pragma once
// Storage in one SQLite file: WAL, synchronous=FULL (a commit is on disk
// before it returns), one connection per worker thread. Writers of this
// process queue on a mutex instead of SQLite's sleeping busy handler; other
// processes sharing the file wait on the busy timeout.
#include "server/ConnectionPool.h"
#include "server/Storage.h"

#include <mutex>
#include <string>

namespace roadside::server {

class SqliteConnection;

class SqliteStorage : public Storage {
  public:
    // Opens (and creates) the file; throws StorageError when it cannot.
    SqliteStorage(const std::string& path, int connections);
    ~SqliteStorage() override;
    void read(const Work& work) override;
    void write(const Work& work) override;

  private:
    ConnectionPool<SqliteConnection> pool_;
    std::mutex writer_;
};

} // namespace roadside::server
