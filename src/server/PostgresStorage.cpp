#include "server/PostgresStorage.h"

#include "server/Migrations.h"
#include "server/RankIndex.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace roadside::server {

namespace {

// The name is what run() passes to the server, so it must match the string used in
// PostgresTransaction exactly.
struct Prepared {
    const char* name;
    const char* sql;
};

// `reached` orders equal scores: a new best takes the next number of the sequence.
const std::array kStatements{
    Prepared{"create_player", "INSERT INTO players(name, token_hash) VALUES($1, $2) RETURNING id"},
    Prepared{"player_by_token", "SELECT p.id, p.name, d.token_hash, d.id FROM devices d "
                                "JOIN players p ON p.id = d.player WHERE d.token_hash = $1"},
    Prepared{"rename", "UPDATE players SET name = $2 WHERE id = $1"},
    Prepared{"add_device", "INSERT INTO devices(player, name, token_hash) VALUES($1, $2, $3) RETURNING id"},
    Prepared{"devices", "SELECT id, name, extract(epoch FROM created)::bigint, "
                        "extract(epoch FROM last_seen)::bigint FROM devices WHERE player = $1 ORDER BY id"},
    Prepared{"remove_device", "DELETE FROM devices WHERE player = $1 AND id = $2 RETURNING id"},
    Prepared{"seen_device", "UPDATE devices SET last_seen = now() "
                            "WHERE id = $1 AND last_seen < now() - interval '1 minute'"},
    Prepared{"drop_expired_codes", "DELETE FROM link_codes WHERE expires <= now()"},
    Prepared{"add_link_code", "INSERT INTO link_codes(code_hash, player, expires) "
                              "VALUES($1, $2, now() + make_interval(secs => $3))"},
    Prepared{"take_link_code",
             "DELETE FROM link_codes WHERE code_hash = $1 RETURNING player, expires > now()"},
    Prepared{"place", "SELECT best, reached FROM scores WHERE player = $1"},
    Prepared{"place_for_update", "SELECT best, reached FROM scores WHERE player = $1 FOR UPDATE"},
    Prepared{"insert_score",
             "INSERT INTO scores(player, best, reached) VALUES($1, $2, nextval('scores_reached')) "
             "ON CONFLICT(player) DO NOTHING RETURNING reached"},
    Prepared{"update_score", "UPDATE scores SET best = $2, reached = nextval('scores_reached') "
                             "WHERE player = $1 RETURNING reached"},
    // The rank cells (RankIndex.h). A post only appends its changes to
    // rank_deltas, so concurrent posts never wait on each other's cells;
    // the compactor folds them into rank_counts, and a rank counts both.
    Prepared{"delta_add", "INSERT INTO rank_deltas(level, score, part, n) "
                          "SELECT * FROM unnest($1::int[], $2::bigint[], $3::bigint[], $4::bigint[])"},
    // One index probe per range (LATERAL), whatever the table's size: a
    // join would let the planner scan rank_counts whole.
    Prepared{"rank",
             "WITH q AS (SELECT * FROM unnest($1::int[], $2::bigint[], $3::bigint[], $4::bigint[], "
             "$5::bigint[]) AS q(level, score_low, score_high, part_low, part_high)) "
             "SELECT 1 + COALESCE((SELECT SUM(x.n) FROM q CROSS JOIN LATERAL (SELECT SUM(c.n) AS n "
             "FROM rank_counts c WHERE c.level = q.level AND c.score BETWEEN q.score_low AND q.score_high "
             "AND c.part BETWEEN q.part_low AND q.part_high) x), 0) "
             "+ COALESCE((SELECT SUM(x.n) FROM q CROSS JOIN LATERAL (SELECT SUM(d.n) AS n "
             "FROM rank_deltas d WHERE d.level = q.level AND d.score BETWEEN q.score_low AND q.score_high "
             "AND d.part BETWEEN q.part_low AND q.part_high) x), 0) "
             "+ (SELECT COUNT(*) FROM scores WHERE best = $6 AND reached BETWEEN $7 AND $8)"},
    // A token bucket refilled for the time since its last request, then
    // taken from ($4: 1, or 0 to look): one statement, so servers sharing
    // it never race.
    Prepared{
        "rate_take",
        "INSERT INTO rate_buckets(key, tokens, updated) VALUES($1, $2::float8 - $4::float8, "
        "clock_timestamp()) "
        "ON CONFLICT(key) DO UPDATE SET tokens = LEAST($2::float8, rate_buckets.tokens + "
        "EXTRACT(EPOCH FROM clock_timestamp() - rate_buckets.updated)::float8 * $3::float8) - $4::float8, "
        "updated = clock_timestamp() "
        "WHERE LEAST($2::float8, rate_buckets.tokens + "
        "EXTRACT(EPOCH FROM clock_timestamp() - rate_buckets.updated)::float8 * $3::float8) >= 1 "
        "RETURNING tokens"},
    // Buckets idle this long are full again: the same as no bucket.
    Prepared{"rate_sweep",
             "DELETE FROM rate_buckets WHERE updated < clock_timestamp() - interval '10 minutes'"},
    Prepared{"leaderboard", "SELECT p.name, s.best FROM scores s JOIN players p ON p.id = s.player "
                            "ORDER BY s.best DESC, s.reached LIMIT $1"},
    Prepared{"unlock",
             "INSERT INTO achievements(player, id) VALUES($1, $2) ON CONFLICT(player, id) DO NOTHING"},
    Prepared{"achievements", "SELECT id FROM achievements WHERE player = $1 ORDER BY id"},
    Prepared{"insert_save", "INSERT INTO saves(player, version, keys) VALUES($1, 1, $2) "
                            "ON CONFLICT(player) DO NOTHING RETURNING version"},
    Prepared{"update_save", "UPDATE saves SET version = version + 1, keys = $3 "
                            "WHERE player = $1 AND version = $2 RETURNING version"},
    Prepared{"save", "SELECT version, keys FROM saves WHERE player = $1"},
};

// A result that clears itself.
class Result {
  public:
    // Takes ownership. libpq may hand back null, for instance when out of memory; PQresultStatus
    // reports that as a fatal error, so check() and run() turn it into an exception.
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    // The source is emptied so that the result is cleared once; PQclear ignores null.
    Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;
    PGresult* get() const { return r_; }
    int rows() const { return PQntuples(r_); }
    std::string text(int row, int column) const {
        return std::string(PQgetvalue(r_, row, column),
                           static_cast<std::size_t>(PQgetlength(r_, row, column)));
    }
    // Parses the text form that the server sends. A NULL column has length 0 and therefore reads
    // as 0.
    std::int64_t integer(int row, int column) const {
        std::int64_t v = 0;
        const char* p = PQgetvalue(r_, row, column);
        std::from_chars(p, p + PQgetlength(r_, row, column), v);
        return v;
    }

  private:
    PGresult* r_;
};

} // namespace

class PostgresConnection {
  public:
    explicit PostgresConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection object, so it is copied before PQfinish frees
            // it. The destructor does not run when a constructor throws, hence the explicit
            // PQfinish.
            std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw StorageError("cannot connect to PostgreSQL: " + message);
        }
    }
    ~PostgresConnection() { PQfinish(conn_); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Reconnects a broken connection and prepares the statements once per
    // session. An idle connection has nothing to read: data or end of file
    // means the server ended the session (a restart, an administrator),
    // which libpq learns only when it next reads.
    void ready() {
        // With a timeout of 0 the poll returns at once. A hang-up or socket error also gives a
        // positive result and leads to the reset.
        pollfd p{PQsocket(conn_), POLLIN, 0};
        if (PQstatus(conn_) != CONNECTION_OK || (p.fd >= 0 && poll(&p, 1, 0) > 0)) {
            PQreset(conn_);
            // Prepared statements belong to the session and are gone after a reset.
            prepared_ = false;
            if (PQstatus(conn_) != CONNECTION_OK) fail();
        }
        if (prepared_) return;
        // No parameter types are given, so the server infers them: $1 in "player = $1" becomes
        // BIGINT, and run() can send the number as decimal text.
        for (const auto& s : kStatements) {
            Result r(PQprepare(conn_, s.name, s.sql, 0, nullptr));
            check(r, PGRES_COMMAND_OK);
        }
        prepared_ = true;
    }

    // Opens a transaction. A connection that broke while idle in the pool
    // (the database restarted) fails its BEGIN, and libpq may not know it is
    // broken yet; BEGIN changes nothing, so reconnect and begin once more.
    void begin(const char* sql) {
        ready();
        try {
            exec(sql);
            return;
        } catch (const StorageError&) {
            PQreset(conn_);
            prepared_ = false;
        }
        // The reset above was not checked; ready() does that and prepares the statements for the
        // new session. A second failure goes to the caller.
        ready();
        exec(sql);
    }

    bool broken() const { return PQstatus(conn_) != CONNECTION_OK; }
    void reset() {
        PQreset(conn_);
        PQexitPipelineMode(conn_);
        prepared_ = false;
    }

    void exec(const char* sql) {
        Result r(PQexec(conn_, sql));
        auto status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(r);
    }

    // A statement without parameters that returns rows.
    Result query(const char* sql) {
        Result r(PQexec(conn_, sql));
        check(r, PGRES_TUPLES_OK);
        return r;
    }

    // A prepared statement with its text parameters, or with a null name,
    // `sql` (no parameters).
    struct Call {
        const char* name = nullptr;
        std::vector<std::string> params;
        const char* sql = nullptr;
    };

    // Runs the calls in one round trip (libpq's pipeline mode) and returns
    // their results in order. When one fails the database skips the rest;
    // its error is thrown once every result is read. A connection that
    // broke on the way is left for the caller to reset.
    std::vector<Result> pipeline(const std::vector<Call>& calls) {
        if (PQenterPipelineMode(conn_) != 1) fail();
        std::size_t sent = 0;
        for (const auto& call : calls) {
            std::array<const char*, 8> values{};
            std::array<int, 8> lengths{};
            for (std::size_t i = 0; i < call.params.size() && i < values.size(); ++i) {
                values[i] = call.params[i].data();
                lengths[i] = static_cast<int>(call.params[i].size());
            }
            const int n = static_cast<int>(std::min(call.params.size(), values.size()));
            const int ok =
                call.name
                    ? PQsendQueryPrepared(conn_, call.name, n, values.data(), lengths.data(), nullptr, 0)
                    : PQsendQueryParams(conn_, call.sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
            if (!ok) break;
            ++sent;
        }
        std::string error;
        if (sent < calls.size() || PQpipelineSync(conn_) != 1) {
            error = PQerrorMessage(conn_);
            abandon();
            throw StorageError(error);
        }
        std::vector<Result> out;
        out.reserve(sent);
        for (std::size_t i = 0; i < sent; ++i) {
            Result r(PQgetResult(conn_));
            const auto status = PQresultStatus(r.get());
            if (error.empty() && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
                const char* m = r.get() ? PQresultErrorMessage(r.get()) : nullptr;
                error = m && *m ? m : PQerrorMessage(conn_);
            }
            const bool gone = r.get() == nullptr;
            out.push_back(std::move(r));
            if (gone) break;
            // Each command's results end with a null.
            while (PGresult* more = PQgetResult(conn_))
                PQclear(more);
        }
        Result sync(PQgetResult(conn_));
        if (PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || PQexitPipelineMode(conn_) != 1) {
            if (error.empty()) error = PQerrorMessage(conn_);
            abandon();
        }
        if (!error.empty()) throw StorageError(error);
        return out;
    }

    // Runs a prepared statement with text parameters.
    Result run(const char* name, std::initializer_list<std::string> params) {
        std::array<const char*, 8> values{};
        std::array<int, 8> lengths{};
        int n = 0;
        for (const auto& p : params) {
            values[static_cast<std::size_t>(n)] = p.data();
            lengths[static_cast<std::size_t>(n)] = static_cast<int>(p.size());
            ++n;
        }
        Result r(PQexecPrepared(conn_, name, n, values.data(), lengths.data(), nullptr, 0));
        auto status = PQresultStatus(r.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(r);
        return r;
    }

    void check(const Result& r, ExecStatusType want) {
        if (PQresultStatus(r.get()) != want) fail(r);
    }
    [[noreturn]] void fail(const Result& r) {
        const char* m = PQresultErrorMessage(r.get());
        throw StorageError(m && *m ? m : PQerrorMessage(conn_));
    }
    [[noreturn]] void fail() { throw StorageError(PQerrorMessage(conn_)); }

  private:
    // A pipeline that cannot be read to its end: a broken connection is
    // left for broken() and reset(); a live one starts a new session.
    void abandon() {
        if (!broken()) reset();
    }

    PGconn* conn_;
    bool prepared_ = false;
};

namespace {

std::string num(std::int64_t v) {
    return std::to_string(v);
}

// Array parameters in PostgreSQL's text form: "{1,2,3}".
void appendItem(std::string& list, std::int64_t v) {
    if (!list.empty()) list += ',';
    list += std::to_string(v);
}
std::string array(const std::string& list) {
    return "{" + list + "}";
}

using Call = PostgresConnection::Call;

class PostgresTransaction : public Transaction {
  public:
    // `begin` null: the statements run each on its own, with no transaction.
    // Else `begin` goes out with the first statement, in one round trip.
    PostgresTransaction(PostgresConnection& c, const char* begin)
        : c_(&c), begin_(begin), done_(begin == nullptr) {
        if (begin) c_->ready();
    }
    ~PostgresTransaction() override {
        if (!done_ && !begin_) {
            try {
                c_->exec("ROLLBACK");
            } catch (const StorageError&) {
                // A broken connection is reset on its next use.
            }
        }
    }

    std::int64_t createPlayer(std::string_view name, std::string_view tokenHash) override {
        auto r = run("create_player", {std::string(name), std::string(tokenHash)});
        if (r.rows() != 1) throw StorageError("no id for the new player");
        return r.integer(0, 0);
    }

    std::optional<PlayerRecord> playerByTokenHash(std::string_view tokenHash) override {
        auto r = run("player_by_token", {std::string(tokenHash)});
        if (r.rows() == 0) return std::nullopt;
        return PlayerRecord{r.integer(0, 0), r.text(0, 1), r.text(0, 2), r.integer(0, 3)};
    }

    void renamePlayer(std::int64_t player, std::string_view name) override {
        c_->run("rename", {num(player), std::string(name)});
    }

    std::int64_t addDevice(std::int64_t player, std::string_view name, std::string_view tokenHash) override {
        auto r = c_->run("add_device", {num(player), std::string(name), std::string(tokenHash)});
        if (r.rows() != 1) throw StorageError("no id for the new device");
        return r.integer(0, 0);
    }

    std::vector<DeviceRecord> devices(std::int64_t player) override {
        auto r = c_->run("devices", {num(player)});
        std::vector<DeviceRecord> out;
        for (int i = 0; i < r.rows(); ++i)
            out.push_back({r.integer(i, 0), r.text(i, 1), r.integer(i, 2), r.integer(i, 3)});
        return out;
    }

    bool removeDevice(std::int64_t player, std::int64_t device) override {
        return c_->run("remove_device", {num(player), num(device)}).rows() > 0;
    }

    void seenDevice(std::int64_t device) override { c_->run("seen_device", {num(device)}); }

    void addLinkCode(std::int64_t player, std::string_view codeHash, int seconds) override {
        c_->run("drop_expired_codes", {});
        c_->run("add_link_code", {std::string(codeHash), num(player), num(seconds)});
    }

    std::optional<std::int64_t> takeLinkCode(std::string_view codeHash) override {
        auto r = c_->run("take_link_code", {std::string(codeHash)});
        if (r.rows() == 0 || r.text(0, 1) != "t") return std::nullopt;
        return r.integer(0, 0);
    }

    Standing postScore(std::int64_t player, std::int64_t score) override {
        auto before = place("place_for_update", player);
        std::optional<Result> written;
        if (!before) {
            written.emplace(run("insert_score", {num(player), num(score)}));
            // Another request of this player inserted first: its row is
            // committed now, so lock it and go on as for any stored best.
            if (written->rows() == 0) before = place("place_for_update", player);
        }
        if (before && score <= before->best) return {before->best, rank(*before)};
        if (before) written.emplace(run("update_score", {num(player), num(score)}));
        if (!written || written->rows() != 1) throw StorageError("score vanished during its write");
        const RankPlace after{score, written->integer(0, 0)};

        std::string levels, scores, parts, changes;
        for (const auto& d : rankDeltas(before, after)) {
            appendItem(levels, d.cell.level);
            appendItem(scores, d.cell.score);
            appendItem(parts, d.cell.part);
            appendItem(changes, d.change);
        }
        // The changes and the new rank in one round trip.
        auto results = runAll(
            {{"delta_add", {array(levels), array(scores), array(parts), array(changes)}}, rankCall(after)});
        written_ = true;
        return {after.best, rankOf(results[1])};
    }

    std::optional<Standing> standing(std::int64_t player) override {
        auto p = place("place", player);
        if (!p) return std::nullopt;
        return Standing{p->best, rank(*p)};
    }

    std::vector<LeaderboardEntry> leaderboard(int limit) override {
        auto r = run("leaderboard", {num(limit)});
        std::vector<LeaderboardEntry> out;
        for (int i = 0; i < r.rows(); ++i)
            out.push_back({i + 1, r.text(i, 0), r.integer(i, 1)});
        return out;
    }

    void unlockAchievement(std::int64_t player, std::string_view id) override {
        run("unlock", {num(player), std::string(id)});
    }

    std::vector<std::string> achievements(std::int64_t player) override {
        auto r = run("achievements", {num(player)});
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i)
            out.push_back(r.text(i, 0));
        return out;
    }

    SaveWrite putSave(std::int64_t player, std::int64_t expected, std::string_view keys) override {
        auto r = expected == 0 ? run("insert_save", {num(player), std::string(keys)})
                               : run("update_save", {num(player), num(expected), std::string(keys)});
        if (r.rows() == 1) return {true, r.integer(0, 0)};
        auto stored = save(player);
        return {false, stored ? stored->version : 0};
    }

    std::optional<SaveRecord> save(std::int64_t player) override {
        auto r = run("save", {num(player)});
        if (r.rows() == 0) return std::nullopt;
        return SaveRecord{r.integer(0, 0), r.text(0, 1)};
    }

    void commit() {
        if (!begin_) c_->exec("COMMIT"); // else nothing ran, nothing to end
        done_ = true;
    }
    void ping() override { c_->exec("SELECT 1"); }

    // Whether this transaction added rank deltas for the compactor.
    bool addedRankDeltas() const { return written_; }

  private:
    Result run(const char* name, std::initializer_list<std::string> params) {
        if (!begin_) return c_->run(name, params);
        auto results = runAll({{name, params}});
        return std::move(results[0]);
    }

    // Statements of this transaction in one round trip; the first of the
    // transaction take the BEGIN along.
    std::vector<Result> runAll(std::vector<Call> calls) {
        if (!begin_) return c_->pipeline(calls);
        calls.insert(calls.begin(), Call{nullptr, {}, begin_});
        std::vector<Result> results;
        try {
            results = c_->pipeline(calls);
        } catch (const StorageError&) {
            // A connection the database closed while it sat in the pool:
            // nothing was committed, so begin again on a new session.
            if (!c_->broken()) {
                begin_ = nullptr; // the BEGIN ran: the destructor rolls back
                throw;
            }
            c_->reset();
            c_->ready();
            results = c_->pipeline(calls);
        }
        begin_ = nullptr;
        return {std::make_move_iterator(results.begin() + 1), std::make_move_iterator(results.end())};
    }

    std::optional<RankPlace> place(const char* statement, std::int64_t player) {
        auto r = run(statement, {num(player)});
        if (r.rows() == 0) return std::nullopt;
        return RankPlace{r.integer(0, 0), r.integer(0, 1)};
    }

    std::int64_t rank(const RankPlace& p) { return rankOf(runAll({rankCall(p)})[0]); }

    static std::int64_t rankOf(const Result& r) {
        if (r.rows() != 1) throw StorageError("no rank");
        return r.integer(0, 0);
    }

    static Call rankCall(const RankPlace& p) {
        std::string levels, scoreLows, scoreHighs, partLows, partHighs;
        for (const auto& r : rankRangesAhead(p)) {
            appendItem(levels, r.level);
            appendItem(scoreLows, r.scoreLow);
            appendItem(scoreHighs, r.scoreHigh);
            appendItem(partLows, r.partLow);
            appendItem(partHighs, r.partHigh);
        }
        const auto tail = rankTail(p);
        return {"rank",
                {array(levels), array(scoreLows), array(scoreHighs), array(partLows), array(partHighs),
                 num(tail.best), num(tail.reachedLow), num(tail.reachedHigh)}};
    }

    PostgresConnection* c_;
    const char* begin_; // still to send, with the first statement
    bool done_ = false;
    bool written_ = false;
};

} // namespace

namespace {

// Servers starting together on one database migrate one at a time: the
// advisory lock is held to the end of the transaction, so the next server
// reads the version the first one committed. PQexec runs the several
// statements of a step in one call.
void migrate(PostgresConnection& c) {
    c.exec("BEGIN");
    std::int64_t applied = 0;
    try {
        c.exec("SELECT pg_advisory_xact_lock(7319001)");
        applied = migrateSchema(postgresSchemaSteps(), {[&](const std::string& sql) { c.exec(sql.c_str()); },
                                                        [&]() -> std::optional<std::int64_t> {
                                                            auto r =
                                                                c.query("SELECT version FROM schema_version");
                                                            if (r.rows() == 0) return std::nullopt;
                                                            return r.integer(0, 0);
                                                        }});
        c.exec("COMMIT");
    } catch (const StorageError&) {
        c.exec("ROLLBACK");
        throw;
    }
    // Tables a step filled (the rank counts of every score) get their
    // statistics now, so the first ranks are planned on them.
    if (applied > 0) c.exec("ANALYZE");
}

} // namespace

// Folds rank_deltas into rank_counts in one transaction: a rank read sees
// a delta either still in rank_deltas or already in rank_counts, never both
// or neither. One server at a time (a lock others skip instead of waiting).
class RankCompactor {
  public:
    explicit RankCompactor(const std::string& conninfo) : c_(conninfo), thread_([this] { loop(); }) {}
    ~RankCompactor() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    RankCompactor(const RankCompactor&) = delete;
    RankCompactor& operator=(const RankCompactor&) = delete;

    // Deltas were committed: fold them in soon.
    void poke() {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
        }
        wake_.notify_one();
    }

  private:
    // At most one pass per interval, so under load each pass folds many posts.
    static constexpr std::chrono::milliseconds kInterval{20};

    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || pending_; });
            if (stopping_) return;
            pending_ = false;
            lock.unlock();
            bool done = compact();
            lock.lock();
            if (!done) pending_ = true;
            wake_.wait_for(lock, kInterval, [&] { return stopping_; });
        }
    }

    // False when another server held the lock or the database failed.
    bool compact() {
        try {
            c_.begin("BEGIN");
            auto locked = c_.query("SELECT pg_try_advisory_xact_lock(7319002)");
            if (locked.rows() != 1 || locked.text(0, 0) != "t") {
                c_.exec("COMMIT");
                return false;
            }
            c_.exec("WITH moved AS (DELETE FROM rank_deltas RETURNING level, score, part, n) "
                    "INSERT INTO rank_counts(level, score, part, n) "
                    "SELECT level, score, part, SUM(n) FROM moved GROUP BY 1, 2, 3 HAVING SUM(n) <> 0 "
                    "ORDER BY 1, 2, 3 "
                    "ON CONFLICT(level, score, part) DO UPDATE SET n = rank_counts.n + excluded.n");
            c_.exec("DELETE FROM rank_counts WHERE n = 0");
            c_.exec("COMMIT");
            return true;
        } catch (const StorageError& e) {
            std::fprintf(stderr, "rank compaction: %s\n", e.what());
            try {
                c_.exec("ROLLBACK");
            } catch (const StorageError&) {
                // The connection is reset on its next begin.
            }
            return false;
        }
    }

    PostgresConnection c_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

PostgresStorage::PostgresStorage(const std::string& conninfo, int connections) {
    for (int i = 0; i < connections; ++i) {
        auto c = std::make_unique<PostgresConnection>(conninfo);
        if (i == 0) migrate(*c);
        pool_.add(std::move(c));
    }
    compactor_ = std::make_unique<RankCompactor>(conninfo);
}

// Defined here because destroying the pool's connections needs the complete PostgresConnection,
// which the header merely declares.
PostgresStorage::~PostgresStorage() = default;

// Reads run without BEGIN and COMMIT: under READ COMMITTED each statement
// sees its own snapshot with or without a transaction, and two round trips
// fewer is a good part of a read.
void PostgresStorage::read(const Work& work) {
    auto c = pool_.take();
    c->ready();
    try {
        PostgresTransaction tx(*c, nullptr);
        work(tx);
    } catch (const StorageError&) {
        // A connection the database closed while it sat in the pool, which
        // libpq learned only now: a read changed nothing, so run it again
        // on a new session.
        if (!c->broken()) throw;
        c->reset();
        c->ready();
        PostgresTransaction tx(*c, nullptr);
        work(tx);
    }
}

void PostgresStorage::write(const Work& work) {
    auto c = pool_.take();
    PostgresTransaction tx(*c, "BEGIN");
    work(tx);
    tx.commit();
    if (tx.addedRankDeltas()) compactor_->poke();
}

RateLimiter::SharedBuckets PostgresStorage::sharedRateBuckets() {
    return [this](const std::string& key, double capacity, double perSecond, double cost) {
        try {
            auto c = pool_.take();
            c->ready();
            // Now and then, drop the buckets nobody used for a while.
            if (++rateTakes_ % 4096 == 0) c->run("rate_sweep", {});
            char cap[32], rate[32], take[32];
            std::snprintf(cap, sizeof cap, "%.17g", capacity);
            std::snprintf(rate, sizeof rate, "%.17g", perSecond);
            std::snprintf(take, sizeof take, "%.17g", cost);
            return c->run("rate_take", {key, cap, rate, take}).rows() == 1;
        } catch (const StorageError& e) {
            // The request's own work finds the database gone and says so.
            std::fprintf(stderr, "rate limit: %s", e.what());
            return true;
        }
    };
}

StorageStats PostgresStorage::stats() {
    auto pool = pool_.stats();
    return {pool.size, pool.inUse, pool.waiting, -1};
}

} // namespace roadside::server
