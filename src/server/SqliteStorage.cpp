#include "server/SqliteStorage.h"

#include "server/GroupCommit.h"
#include "server/Migrations.h"
#include "server/RankIndex.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace roadside::server {

namespace {

// SQLite counts every allocation under one process-wide mutex, which the
// writer and every reader then take for each allocation: off, before the
// library starts. (When something else started it first the call is
// refused and the counting stays.)
void configureSqliteOnce() {
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)once;
}

const char* const kCreatePlayer =
    "INSERT INTO players(name, token_hash, created) VALUES(?1, ?2, unixepoch()) RETURNING id";
const char* const kPlayerByToken = "SELECT p.id, p.name, d.token_hash, d.id FROM devices d "
                                   "JOIN players p ON p.id = d.player WHERE d.token_hash = ?1";
const char* const kRename = "UPDATE players SET name = ?2 WHERE id = ?1";
const char* const kAddDevice = "INSERT INTO devices(player, name, token_hash, created, last_seen) "
                               "VALUES(?1, ?2, ?3, unixepoch(), unixepoch()) RETURNING id";
const char* const kDevices = "SELECT id, name, created, last_seen FROM devices WHERE player = ?1 ORDER BY id";
const char* const kRemoveDevice = "DELETE FROM devices WHERE player = ?1 AND id = ?2";
const char* const kSeenDevice =
    "UPDATE devices SET last_seen = unixepoch() WHERE id = ?1 AND last_seen < unixepoch() - 60";
const char* const kDropExpiredCodes = "DELETE FROM link_codes WHERE expires <= unixepoch()";
const char* const kAddLinkCode =
    "INSERT INTO link_codes(code_hash, player, expires) VALUES(?1, ?2, unixepoch() + ?3)";
const char* const kTakeLinkCode =
    "DELETE FROM link_codes WHERE code_hash = ?1 RETURNING player, expires > unixepoch()";
// `reached` orders equal scores: a new best takes the next number.
const char* const kPlace = "SELECT best, reached FROM scores WHERE player = ?1";
const char* const kNextReached = "SELECT COALESCE(MAX(reached), 0) + 1 FROM scores";
const char* const kPutScore =
    "INSERT INTO scores(player, best, reached) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(player) DO UPDATE SET best = excluded.best, reached = excluded.reached";
// The rank cells (RankIndex.h).
// For n changes at once: "... VALUES(?, ?, ?, ?), (?, ?, ?, ?) ..." (countAdd()).
const char* const kCountAddHead = "INSERT INTO rank_counts(level, score, part, n) VALUES";
const char* const kCountAddTail = " ON CONFLICT(level, score, part) DO UPDATE SET n = n + excluded.n";
// The planner would scan the table: the partial index holds only the zeros.
const char* const kDropEmptyCounts = "DELETE FROM rank_counts INDEXED BY rank_counts_empty WHERE n = 0";
const char* const kSavepoint = "SAVEPOINT request";
const char* const kRelease = "RELEASE request";
const char* const kRollbackTo = "ROLLBACK TO request";

// The text of a statement adding `n` rank changes, made once for each n.
const char* countAdd(std::size_t n) {
    static std::mutex mutex;
    static std::map<std::size_t, std::string> texts; // node-based: the texts never move
    std::lock_guard lock(mutex);
    auto& text = texts[n];
    if (text.empty()) {
        text = kCountAddHead;
        for (std::size_t i = 0; i < n; ++i)
            text += i == 0 ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
        text += kCountAddTail;
    }
    return text.c_str();
}
// A rank in one statement: the sum over every range ahead (RankIndex.h;
// unused ones bound to level 0, which has no cells), then the tail of the
// scores index, plus one.
const char* rankStatement() {
    static const std::string text = [] {
        std::string sql = "SELECT 1";
        for (int i = 0; i < kRankLevels; ++i)
            sql +=
                " + (SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE level = ? AND score BETWEEN ? AND ? "
                "AND part BETWEEN ? AND ?)";
        sql += " + (SELECT COUNT(*) FROM scores WHERE best = ? AND reached BETWEEN ? AND ?)";
        return sql;
    }();
    return text.c_str();
}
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
        configureSqliteOnce();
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
        // The key is the pointer, not the text: pass a lasting constant, not a temporary buffer.
        // Two live Query objects on the same constant would share one statement and disturb each
        // other.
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
    // Rows the last statement changed.
    int changes() { return sqlite3_changes(db_); }

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// One statement run: binds in order, steps rows, resets when done.
class Query {
  public:
    Query(SqliteConnection& c, const char* sql) : c_(c), stmt_(c.statement(sql)) {}
    // Ends the run even when rows are left unread, as after a single row() in a lookup, so the
    // statement is not still active at COMMIT.
    ~Query() { sqlite3_reset(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(std::int64_t v) {
        check(sqlite3_bind_int64(stmt_, ++index_, v));
        return *this;
    }
    Query& bind(std::string_view v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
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
        // The text is fetched before its byte count, since fetching may convert the value and
        // change its length. A NULL column becomes "".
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

// What a writer's batch keeps between its requests: the next `reached`
// number (the batch holds the write lock, so none is taken meanwhile) and
// the rank changes, summed over the batch and written once before its
// commit. A request's own changes join the sum only once it succeeded.
struct BatchState {
    std::optional<std::int64_t> nextReached;
    std::vector<RankDelta> request; // the running request's changes
    std::map<RankCell, std::int64_t> sum;

    void keepRequest() {
        for (const auto& d : request)
            sum[d.cell] += d.change;
        request.clear();
    }
};

// A request's statements on one connection; the transaction around them is
// the caller's (a read's BEGIN, or the writer's batch with a savepoint each).
class SqliteTransaction : public Transaction {
  public:
    explicit SqliteTransaction(SqliteConnection& c, BatchState* batch = nullptr) : c_(&c), batch_(batch) {}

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
        return PlayerRecord{q.integer(0), q.text(1), q.text(2), q.integer(3)};
    }

    void renamePlayer(std::int64_t player, std::string_view name) override {
        Query(*c_, kRename).bind(player).bind(name).run();
    }

    std::int64_t addDevice(std::int64_t player, std::string_view name, std::string_view tokenHash) override {
        Query q(*c_, kAddDevice);
        q.bind(player).bind(name).bind(tokenHash);
        if (!q.row()) c_->fail();
        std::int64_t id = q.integer(0);
        q.run();
        return id;
    }

    std::vector<DeviceRecord> devices(std::int64_t player) override {
        Query q(*c_, kDevices);
        q.bind(player);
        std::vector<DeviceRecord> out;
        while (q.row())
            out.push_back({q.integer(0), q.text(1), q.integer(2), q.integer(3)});
        return out;
    }

    bool removeDevice(std::int64_t player, std::int64_t device) override {
        Query(*c_, kRemoveDevice).bind(player).bind(device).run();
        return c_->changes() > 0;
    }

    void seenDevice(std::int64_t device) override { Query(*c_, kSeenDevice).bind(device).run(); }

    void addLinkCode(std::int64_t player, std::string_view codeHash, int seconds) override {
        Query(*c_, kDropExpiredCodes).run();
        Query(*c_, kAddLinkCode).bind(codeHash).bind(player).bind(static_cast<std::int64_t>(seconds)).run();
    }

    std::optional<std::int64_t> takeLinkCode(std::string_view codeHash) override {
        Query q(*c_, kTakeLinkCode);
        q.bind(codeHash);
        if (!q.row()) return std::nullopt;
        const std::int64_t player = q.integer(0);
        const bool valid = q.integer(1) != 0;
        q.run();
        if (!valid) return std::nullopt;
        return player;
    }

    Standing postScore(std::int64_t player, std::int64_t score) override {
        // The rank is left to a read after the commit (rank 0): the one
        // writer does only what must be written.
        if (!batch_) throw StorageError("a score is written only by the writer");
        auto before = place(player);
        if (before && score <= before->best) return {before->best, 0};
        if (!batch_->nextReached) {
            Query next(*c_, kNextReached);
            if (!next.row()) c_->fail();
            batch_->nextReached = next.integer(0);
        }
        const RankPlace after{score, (*batch_->nextReached)++};
        Query(*c_, kPutScore).bind(player).bind(after.best).bind(after.reached).run();
        // The rank changes are written with the batch's (writeRankChanges).
        const auto deltas = rankDeltas(before, after);
        batch_->request.insert(batch_->request.end(), deltas.begin(), deltas.end());
        return {after.best, 0};
    }

    std::optional<Standing> standing(std::int64_t player) override {
        auto p = place(player);
        if (!p) return std::nullopt;
        return Standing{p->best, rank(*p)};
    }

    std::vector<LeaderboardEntry> leaderboard(int limit) override {
        Query q(*c_, kLeaderboard);
        q.bind(static_cast<std::int64_t>(limit));
        std::vector<LeaderboardEntry> out;
        // Rows arrive in the order kStanding ranks by, so the position in the list, counted from
        // 1, is the rank.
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

    // With version 3 stored, expecting 3 writes and returns {true, 4}, while expecting 2 or 0
    // returns {false, 3}. With no save, expecting 0 creates version 1, and expecting 5 returns
    // {false, 0}.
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

  private:
    std::optional<RankPlace> place(std::int64_t player) {
        Query q(*c_, kPlace);
        q.bind(player);
        if (!q.row()) return std::nullopt;
        return RankPlace{q.integer(0), q.integer(1)};
    }

    std::int64_t rank(const RankPlace& p) {
        Query q(*c_, rankStatement());
        const auto ranges = rankRangesAhead(p);
        for (int i = 0; i < kRankLevels; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const RankRange r = index < ranges.size() ? ranges[index] : RankRange{};
            q.bind(r.level).bind(r.scoreLow).bind(r.scoreHigh).bind(r.partLow).bind(r.partHigh);
        }
        const auto tail = rankTail(p);
        q.bind(tail.best).bind(tail.reachedLow).bind(tail.reachedHigh);
        if (!q.row()) c_->fail();
        return q.integer(0);
    }

    SqliteConnection* c_;
    BatchState* batch_;
};

// The batch's rank changes, many cells a statement; then the counts that
// fell to zero are dropped.
void writeRankChanges(SqliteConnection& c, const std::map<RankCell, std::int64_t>& sum) {
    constexpr std::size_t kCellsPerStatement = 64;
    std::vector<std::pair<RankCell, std::int64_t>> changes;
    for (const auto& [cell, n] : sum)
        if (n != 0) changes.emplace_back(cell, n);
    for (std::size_t i = 0; i < changes.size(); i += kCellsPerStatement) {
        const std::size_t n = std::min(kCellsPerStatement, changes.size() - i);
        Query add(c, countAdd(n));
        for (std::size_t k = i; k < i + n; ++k)
            add.bind(changes[k].first.level)
                .bind(changes[k].first.score)
                .bind(changes[k].first.part)
                .bind(changes[k].second);
        add.run();
    }
    if (!changes.empty()) Query(c, kDropEmptyCounts).run();
}

} // namespace

namespace {

// BEGIN IMMEDIATE holds the database's write lock: a second process
// starting on the same file waits on the busy timeout, then finds the
// schema current.
void migrate(SqliteConnection& c) {
    c.exec("BEGIN IMMEDIATE");
    std::int64_t applied = 0;
    try {
        applied = migrateSchema(sqliteSchemaSteps(), {[&](const std::string& sql) { c.exec(sql.c_str()); },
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
    // A step may have written much (the rank counts of every score): move
    // it into the database now rather than in the first requests' commits.
    if (applied > 0) c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Every waiting write in one transaction: each in its own savepoint, so a
// refused or failed request leaves nothing behind while the others of the
// batch commit.
void runBatch(SqliteConnection& c, std::vector<GroupCommit::Job*>& batch) {
    c.exec("BEGIN IMMEDIATE");
    try {
        BatchState state;
        SqliteTransaction tx(c, &state);
        for (auto* job : batch) {
            Query(c, kSavepoint).run();
            try {
                (*job->work)(tx);
                Query(c, kRelease).run();
                state.keepRequest();
            } catch (...) {
                job->error = std::current_exception();
                state.request.clear();
                Query(c, kRollbackTo).run();
                Query(c, kRelease).run();
            }
        }
        writeRankChanges(c, state.sum);
        c.exec("COMMIT");
    } catch (...) {
        try {
            c.exec("ROLLBACK");
        } catch (const StorageError&) {
            // Not in a transaction any more (the failed COMMIT ended it).
        }
        throw;
    }
}

} // namespace

namespace {

// Syncs the write-ahead log: every commit before the call is on disk after
// it. Opened for each sync, so it is always the file SQLite writes.
void syncLog(const std::string& wal) {
    int fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw StorageError("cannot open " + wal + " to sync it: " + std::strerror(errno));
    int rc = ::fdatasync(fd);
    int error = errno;
    ::close(fd);
    if (rc != 0) throw StorageError("cannot sync " + wal + ": " + std::strerror(error));
}

} // namespace

SqliteStorage::SqliteStorage(const std::string& path, int readers)
    : writer_(std::make_unique<SqliteConnection>(path)) {
    migrate(*writer_);
    // The writer's commits do not sync; the group committer syncs the log
    // once for every batch committed meanwhile, before it acknowledges them
    // (as durable as synchronous=FULL, with the syncs shared).
    writer_->exec("PRAGMA synchronous=NORMAL");
    for (int i = 0; i < readers; ++i)
        readers_.add(std::make_unique<SqliteConnection>(path));
    commits_ = std::make_unique<GroupCommit>(
        [c = writer_.get()](std::vector<GroupCommit::Job*>& batch) { runBatch(*c, batch); },
        [wal = path + "-wal"] { syncLog(wal); });
}

// Defined here because destroying the pool needs the complete SqliteConnection, which the header
// only declares.
SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::read(const Work& work) {
    auto c = readers_.take();
    c->exec("BEGIN");
    try {
        SqliteTransaction tx(*c);
        work(tx);
        c->exec("COMMIT");
    } catch (...) {
        c->exec("ROLLBACK");
        throw;
    }
}

void SqliteStorage::write(const Work& work) {
    commits_->submit(work);
}

StorageStats SqliteStorage::stats() {
    auto pool = readers_.stats();
    return {pool.size, pool.inUse, pool.waiting, commits_->queued()};
}

void SqliteStorage::onCommitBatch(std::function<void(std::size_t)> observe) {
    commits_->observe(std::move(observe));
}

} // namespace roadside::server
