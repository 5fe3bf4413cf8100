#pragma once
// Storage in PostgreSQL, for several servers sharing one database: a pool of
// connections, each with the statements prepared once. A broken connection
// is reset before its next use.
#include "server/ConnectionPool.h"
#include "server/Storage.h"

#include <atomic>
#include <memory>
#include <string>

namespace roadside::server {

class PostgresConnection;
class RankCompactor;

class PostgresStorage : public Storage {
  public:
    // `conninfo` is a libpq connection string or URI; throws StorageError
    // when the database cannot be reached or its schema made.
    PostgresStorage(const std::string& conninfo, int connections);
    ~PostgresStorage() override;
    void read(const Work& work) override;
    void write(const Work& work) override;
    StorageStats stats() override;
    // In the table rate_buckets, for every server on this database.
    RateLimiter::SharedBuckets sharedRateBuckets() override;

  private:
    ConnectionPool<PostgresConnection> pool_;
    std::unique_ptr<RankCompactor> compactor_;
    std::atomic<unsigned> rateTakes_{0};
};

} // namespace roadside::server
