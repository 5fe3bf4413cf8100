#pragma once
// Where the server keeps players, scores, achievements and saves. Every
// request runs its work in one Transaction: nothing is visible to others,
// and nothing is acknowledged, before read() or write() returns. Storage
// errors are thrown as StorageError and become a 503 at the edge.
#include "server/RateLimiter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace roadside::server {

struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PlayerRecord {
    std::int64_t id = 0;
    std::string name;
    std::string tokenHash;
    std::int64_t device = 0; // the device whose token it is
};

// One of a player's devices: each has a token of its own.
struct DeviceRecord {
    std::int64_t id = 0;
    std::string name;
    std::int64_t created = 0;  // seconds since 1970
    std::int64_t lastSeen = 0; // seconds since 1970
};

// A player's place on the leaderboard: rank 1 is the best score; equal
// scores rank by who reached them first.
struct Standing {
    std::int64_t best = 0;
    std::int64_t rank = 0;
};

struct LeaderboardEntry {
    std::int64_t rank = 0;
    std::string name;
    std::int64_t score = 0;
};

struct SaveRecord {
    std::int64_t version = 0;
    std::string keys; // a JSON object, as the client sent it
};

// The outcome of writing a save: `stored` tells whether it was written;
// `version` is the new version, or the stored one (0: none) when it was not.
struct SaveWrite {
    bool stored = false;
    std::int64_t version = 0;
};

class Transaction {
  public:
    virtual ~Transaction() = default;

    virtual std::int64_t createPlayer(std::string_view name, std::string_view tokenHash) = 0;
    virtual std::optional<PlayerRecord> playerByTokenHash(std::string_view tokenHash) = 0;

    // Keeps the higher of the stored best and `score`; a new best records
    // when it was reached. The rank is 0 when the storage leaves it to a
    // read after the commit (SQLite: its one writer does only the writing).
    virtual Standing postScore(std::int64_t player, std::int64_t score) = 0;
    virtual std::optional<Standing> standing(std::int64_t player) = 0;
    virtual std::vector<LeaderboardEntry> leaderboard(int limit) = 0;

    virtual void unlockAchievement(std::int64_t player, std::string_view id) = 0;
    virtual std::vector<std::string> achievements(std::int64_t player) = 0;

    // Writes the save when `expected` is the stored version (0 when there is none).
    virtual SaveWrite putSave(std::int64_t player, std::int64_t expected, std::string_view keys) = 0;
    virtual std::optional<SaveRecord> save(std::int64_t player) = 0;

    virtual void renamePlayer(std::int64_t player, std::string_view name) = 0;
    // Devices: the token is kept as its hash. A player made by createPlayer
    // has no device until one is added.
    virtual std::int64_t addDevice(std::int64_t player, std::string_view name,
                                   std::string_view tokenHash) = 0;
    virtual std::vector<DeviceRecord> devices(std::int64_t player) = 0;
    // False when the player has no such device.
    virtual bool removeDevice(std::int64_t player, std::int64_t device) = 0;
    // Notes the device was seen now (written at most once a minute).
    virtual void seenDevice(std::int64_t device) = 0;
    // A link code, as its hash, valid for `seconds`; expired codes go.
    virtual void addLinkCode(std::int64_t player, std::string_view codeHash, int seconds) = 0;
    // Takes a code once: its player while it is valid, else nothing.
    virtual std::optional<std::int64_t> takeLinkCode(std::string_view codeHash) = 0;
    // A round trip to the database, for /healthz.
    virtual void ping() {}
};

using Work = std::function<void(Transaction&)>;

// For metrics: the connection pool, and SQLite's writer.
struct StorageStats {
    int connections = 0; // in the pool
    int inUse = 0;
    int waiting = 0;       // requests waiting for a pooled connection
    int writesQueued = -1; // waiting for the writer's next commit; -1: no such queue
};

class Storage {
  public:
    virtual ~Storage() = default;
    // Runs `work` in a transaction and returns once it is committed. When
    // `work` throws, nothing of it is stored and the exception comes out
    // here. Both block until the database can take the work.
    virtual void read(const Work& work) = 0;
    virtual void write(const Work& work) = 0;
    virtual StorageStats stats() = 0;
    // Told the size of each group of writes committed together (SQLite).
    virtual void onCommitBatch(std::function<void(std::size_t)> observe) { (void)observe; }
    // Rate-limit buckets every server on this database shares (see
    // RateLimiter::SharedBuckets); empty when they stay in each process.
    virtual RateLimiter::SharedBuckets sharedRateBuckets() { return {}; }
};

} // namespace roadside::server
