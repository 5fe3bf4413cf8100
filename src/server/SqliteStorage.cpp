#include "server/SqliteStorage.h"

#include "server/Migrations.h"

#include <sqlite3.h>

#include <map>

namespace roadside::server {

namespace {

const char* const kCreatePlayer =
    "INSERT INTO players(name, token_hash, created) VALUES(?1, ?2, unixepoch()) RETURNING id";
const char* const kPlayerByToken = "SELECT id, name, token_hash FROM players WHERE token_hash = ?1";
// `reached` orders equal scores: a new best takes the next number.
const char* const kPostScore =
    "INSERT INTO scores(player, best, reached) VALUES(?1, ?2, (SELECT COALESCE(MAX(reached), 0) + 1 FROM "
    "scores)) "
    "ON CONFLICT(player) DO UPDATE SET best = excluded.best, reached = excluded.reached "
    "WHERE excluded.best > scores.best";
const char* const kStanding =
    "SELECT s.best, (SELECT COUNT(*) FROM scores o WHERE o.best > s.best) + "
    "(SELECT COUNT(*) FROM scores o WHERE o.best = s.best AND o.reached < s.reached) + 1 "
    "FROM scores s WHERE s.player = ?1";
const char* const kLeaderboard = "SELECT p.name, s.best FROM scores s JOIN players p ON p.id = s.player "
                                 "ORDER BY s.best DESC, s.reached LIMIT ?1";
const char* const kUnlock = "INSERT INTO achievements(player, id, unlocked) VALUES(?1, ?2, unixepoch()) "
                            "ON CONFLICT(player, id) DO NOTHING";
const char* const kAchievements = "SELECT id FROM achievements WHERE player = ?1 ORDER BY id";
const char* const kInsertSave = "INSERT INTO saves(player, version, keys) VALUES(?1, 1, ?2) ON "
                                "CONFLICT(player) DO NOTHING RETURNING version";
const char* const kUpdateSave = "UPDATE saves SET version = version + 1, keys = ?3 "
                                "WHERE player = ?1 AND version = ?2 RETURNING version";
const char* const kSave = "SELECT version, keys FROM saves WHERE player = ?1";

} // namespace

// One open database with its prepared statements, used by one thread at a time.
class SqliteConnection {
  public:
    explicit SqliteConnection(const std::string& path) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw StorageError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("PRAGMA foreign_keys=ON");
    }
    ~SqliteConnection() {
        for (auto& [sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StorageError(message);
        }
    }

    // The prepared statement for `sql`, reset and with its bindings cleared.
    sqlite3_stmt* statement(const char* sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
                fail();
            it = statements_.emplace(sql, stmt).first;
        }
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }

    [[noreturn]] void fail() { throw StorageError(sqlite3_errmsg(db_)); }

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// One statement run: binds in order, steps rows, resets when done.
class Query {
  public:
    Query(SqliteConnection& c, const char* sql) : c_(c), stmt_(c.statement(sql)) {}
    ~Query() { sqlite3_reset(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(std::int64_t v) {
        check(sqlite3_bind_int64(stmt_, ++index_, v));
        return *this;
    }
    Query& bind(std::string_view v) {
        check(sqlite3_bind_text(stmt_, ++index_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    bool row() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) c_.fail();
        return false;
    }
    void run() {
        while (row()) {
        }
    }
    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }

  private:
    void check(int rc) {
        if (rc != SQLITE_OK) c_.fail();
    }
    SqliteConnection& c_;
    sqlite3_stmt* stmt_;
    int index_ = 0;
};

class SqliteTransaction : public Transaction {
  public:
    SqliteTransaction(ConnectionPool<SqliteConnection>::Lease lease, std::unique_lock<std::mutex> writer)
        : c_(std::move(lease)), writer_(std::move(writer)) {
        c_->exec(writer_.owns_lock() ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    ~SqliteTransaction() override {
        if (!done_) {
            try {
                c_->exec("ROLLBACK");
            } catch (const StorageError&) {
                // Nothing was acknowledged; the connection rolls back on its next BEGIN failure.
            }
        }
    }

    std::int64_t createPlayer(std::string_view name, std::string_view tokenHash) override {
        Query q(*c_, kCreatePlayer);
        q.bind(name).bind(tokenHash);
        if (!q.row()) c_->fail();
        std::int64_t id = q.integer(0);
        q.run();
        return id;
    }

    std::optional<PlayerRecord> playerByTokenHash(std::string_view tokenHash) override {
        Query q(*c_, kPlayerByToken);
        q.bind(tokenHash);
        if (!q.row()) return std::nullopt;
        return PlayerRecord{q.integer(0), q.text(1), q.text(2)};
    }

    Standing postScore(std::int64_t player, std::int64_t score) override {
        Query(*c_, kPostScore).bind(player).bind(score).run();
        auto s = standing(player);
        if (!s) throw StorageError("score vanished after its write");
        return *s;
    }

    std::optional<Standing> standing(std::int64_t player) override {
        Query q(*c_, kStanding);
        q.bind(player);
        if (!q.row()) return std::nullopt;
        return Standing{q.integer(0), q.integer(1)};
    }

    std::vector<LeaderboardEntry> leaderboard(int limit) override {
        Query q(*c_, kLeaderboard);
        q.bind(static_cast<std::int64_t>(limit));
        std::vector<LeaderboardEntry> out;
        while (q.row())
            out.push_back({static_cast<std::int64_t>(out.size()) + 1, q.text(0), q.integer(1)});
        return out;
    }

    void unlockAchievement(std::int64_t player, std::string_view id) override {
        Query(*c_, kUnlock).bind(player).bind(id).run();
    }

    std::vector<std::string> achievements(std::int64_t player) override {
        Query q(*c_, kAchievements);
        q.bind(player);
        std::vector<std::string> out;
        while (q.row())
            out.push_back(q.text(0));
        return out;
    }

    SaveWrite putSave(std::int64_t player, std::int64_t expected, std::string_view keys) override {
        if (expected == 0) {
            Query q(*c_, kInsertSave);
            q.bind(player).bind(keys);
            if (q.row()) return {true, q.integer(0)};
        } else {
            Query q(*c_, kUpdateSave);
            q.bind(player).bind(expected).bind(keys);
            if (q.row()) return {true, q.integer(0)};
        }
        auto stored = save(player);
        return {false, stored ? stored->version : 0};
    }

    std::optional<SaveRecord> save(std::int64_t player) override {
        Query q(*c_, kSave);
        q.bind(player);
        if (!q.row()) return std::nullopt;
        return SaveRecord{q.integer(0), q.text(1)};
    }

    void commit() {
        c_->exec("COMMIT");
        done_ = true;
    }

  private:
    ConnectionPool<SqliteConnection>::Lease c_;
    std::unique_lock<std::mutex> writer_;
    bool done_ = false;
};

} // namespace

namespace {

// BEGIN IMMEDIATE holds the database's write lock: a second process
// starting on the same file waits on the busy timeout, then finds the
// schema current.
void migrate(SqliteConnection& c) {
    c.exec("BEGIN IMMEDIATE");
    try {
        migrateSchema(sqliteSchemaSteps(), {[&](const std::string& sql) { c.exec(sql.c_str()); },
                                            [&]() -> std::optional<std::int64_t> {
                                                Query q(c, "SELECT version FROM schema_version");
                                                if (!q.row()) return std::nullopt;
                                                return q.integer(0);
                                            }});
        c.exec("COMMIT");
    } catch (const StorageError&) {
        c.exec("ROLLBACK");
        throw;
    }
}

} // namespace

SqliteStorage::SqliteStorage(const std::string& path, int connections) {
    for (int i = 0; i < connections; ++i) {
        auto c = std::make_unique<SqliteConnection>(path);
        if (i == 0) migrate(*c);
        pool_.add(std::move(c));
    }
}

SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::read(const Work& work) {
    SqliteTransaction tx(pool_.take(), std::unique_lock<std::mutex>());
    work(tx);
    tx.commit();
}

void SqliteStorage::write(const Work& work) {
    auto lease = pool_.take();
    SqliteTransaction tx(std::move(lease), std::unique_lock<std::mutex>(writer_));
    work(tx);
    tx.commit();
}

} // namespace roadside::server
