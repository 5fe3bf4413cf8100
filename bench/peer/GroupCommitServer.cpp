// The server-load benchmark's peer: the smallest score server that commits
// in groups. A thread per connection reads requests (Boost.Beast); one
// writer thread takes every request waiting, runs them in one SQLite
// transaction (WAL, synchronous=FULL), commits, and only then answers each.
// It knows POST /api/v1/players and POST /api/v1/scores with a bearer token
// (BLAKE2b-hashed), with the same tables, upsert and rank count as the
// server's first schema.
//   roadside_bench_group_commit DATABASE_FILE
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <sodium.h>
#include <sqlite3.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

// One SQLite connection serves the whole process: main opens it and creates the tables, and after
// that only the writer thread uses it. A connection thread turns each request into a Job on its
// own stack, queues a pointer to it and sleeps until the writer marks it done. Requests that
// arrive while one commit runs gather in the queue and share the next one, so ten waiting requests
// cost a single commit.
sqlite3* db = nullptr;

struct Job {
    // Decides how run() reads text, and whether score is used at all.
    bool create = false; // a player, else a score
    std::string text;    // the name, or the token's hash
    long long score = 0;
    // Stays 500 when run() leaves early because a database step gave no row.
    int status = 500;
    std::string reply;
    bool done = false;
};

// Guards the queue and the done flags. The other Job fields need no lock while run() fills them,
// because the owning thread is blocked until done is set.
std::mutex mutex;
std::condition_variable queued, finished;
std::deque<Job*> queue;

sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return s;
}

// Used both when a token is issued and when it is looked up, so the two must hash alike. The 32
// bytes give 64 hex digits, plus the closing zero: 65.
std::string hexHash(const std::string& token) {
    unsigned char h[32];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    return hex;
}

// Runs on the writer thread inside its open transaction. The statements are prepared on the first
// call, so the tables must exist by then, and each is reset before it is bound again.
void run(Job& j) {
    static sqlite3_stmt* insertPlayer =
        prepare("INSERT INTO players(name, token_hash, created) VALUES(?1, ?2, 0) RETURNING id");
    static sqlite3_stmt* byToken = prepare("SELECT id FROM players WHERE token_hash = ?1");
    // A new best gets the next higher reached number, starting at 1 in an empty table. A score
    // that is equal or lower changes nothing, so a player keeps their earlier place among ties.
    static sqlite3_stmt* upsert = prepare(
        "INSERT INTO scores(player, best, reached) VALUES(?1, ?2, (SELECT COALESCE(MAX(reached), 0) + 1 FROM "
        "scores)) ON CONFLICT(player) DO UPDATE SET best = excluded.best, reached = excluded.reached "
        "WHERE excluded.best > scores.best");
    // With bests 50 (reached 1), 50 (reached 2) and 70 (reached 3), the second player has one
    // better score and one earlier tie: 1 + 1 + 1 = rank 3.
    static sqlite3_stmt* rank =
        prepare("SELECT s.best, (SELECT COUNT(*) FROM scores o WHERE o.best > s.best) + (SELECT COUNT(*) "
                "FROM scores o "
                "WHERE o.best = s.best AND o.reached < s.reached) + 1 FROM scores s WHERE s.player = ?1");
    if (j.create) {
        unsigned char raw[32];
        randombytes_buf(raw, sizeof raw);
        char token[64];
        sodium_bin2base64(token, sizeof token, raw, sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
        // Only the hash is stored; the token itself leaves in this one reply.
        std::string hash = hexHash(token);
        sqlite3_reset(insertPlayer);
        sqlite3_bind_text(insertPlayer, 1, j.text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertPlayer, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insertPlayer) != SQLITE_ROW) return;
        j.status = 201;
        j.reply = "{\"player\":" + std::to_string(sqlite3_column_int64(insertPlayer, 0)) + ",\"token\":\"" +
                  token + "\"}";
        // The RETURNING statement has stopped at its row and still counts as a write in progress,
        // which would make the COMMIT fail.
        sqlite3_reset(insertPlayer);
        return;
    }
    sqlite3_reset(byToken);
    sqlite3_bind_text(byToken, 1, j.text.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(byToken) != SQLITE_ROW) {
        j.status = 401;
        j.reply = "{\"error\":\"unknown token\"}";
        return;
    }
    long long player = sqlite3_column_int64(byToken, 0);
    sqlite3_reset(byToken);
    sqlite3_reset(upsert);
    sqlite3_bind_int64(upsert, 1, player);
    sqlite3_bind_int64(upsert, 2, j.score);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_reset(rank);
    sqlite3_bind_int64(rank, 1, player);
    // Reads the stored best, so sending 40 after a best of 50 answers 50.
    if (sqlite3_step(rank) == SQLITE_ROW) {
        j.status = 200;
        j.reply = "{\"best\":" + std::to_string(sqlite3_column_int64(rank, 0)) +
                  ",\"rank\":" + std::to_string(sqlite3_column_int64(rank, 1)) + "}";
    }
    sqlite3_reset(rank);
}

void writer() {
    for (;;) {
        std::deque<Job*> batch;
        {
            std::unique_lock lock(mutex);
            queued.wait(lock, [] { return !queue.empty(); });
            // Empties the shared queue in one step, so connections can queue more while this batch
            // is in the database.
            batch.swap(queue);
        }
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (Job* j : batch)
            run(*j);
        bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        {
            std::lock_guard lock(mutex);
            for (Job* j : batch) {
                // Nothing of a failed commit may be reported as saved, so the whole batch gets
                // 503.
                if (!committed) j->status = 503;
                // Once the lock is released the owner may wake and destroy its Job, so the
                // pointers must not be used after this block.
                j->done = true;
            }
        }
        // All connections wait on the same condition, and each checks its own done flag.
        finished.notify_all();
    }
}

void serve(tcp::socket socket) {
    // Kept across requests, since a read can take in bytes of the next one.
    beast::flat_buffer buffer;
    beast::error_code ec;
    for (;;) {
        http::request<http::string_body> req;
        http::read(socket, buffer, req, ec);
        if (ec) return;
        Job job;
        std::string auth(req[http::field::authorization]);
        if (req.target() == "/api/v1/players") {
            job.create = true;
            job.text = "Peer";
        } else {
            // Skips the seven characters of "Bearer ".
            job.text = hexHash(auth.size() > 7 ? auth.substr(7) : "");
            auto colon = req.body().find(':');
            // Takes the number after the first colon: {"score":1234} gives 1234.
            job.score = colon == std::string::npos ? 0 : std::atoll(req.body().c_str() + colon + 1);
        }
        {
            std::unique_lock lock(mutex);
            queue.push_back(&job);
            queued.notify_one();
            finished.wait(lock, [&] { return job.done; });
        }
        http::response<http::string_body> res{static_cast<http::status>(job.status), req.version()};
        res.set(http::field::content_type, "application/json");
        res.keep_alive(req.keep_alive());
        res.body() = job.reply;
        // Sets the content length from the body, so it comes after the body.
        res.prepare_payload();
        http::write(socket, res, ec);
        if (ec || !req.keep_alive()) return;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || sodium_init() < 0 || sqlite3_open(argv[1], &db) != SQLITE_OK) {
        std::fputs("usage: roadside_bench_group_commit DATABASE_FILE\n", stderr);
        return 2;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE IF NOT EXISTS players(id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                 "token_hash TEXT NOT NULL UNIQUE, created INTEGER NOT NULL);"
                 "CREATE TABLE IF NOT EXISTS scores(player INTEGER PRIMARY KEY, best INTEGER NOT NULL, "
                 "reached INTEGER NOT NULL);"
                 "CREATE INDEX IF NOT EXISTS scores_order ON scores(best DESC, reached);"
                 "CREATE INDEX IF NOT EXISTS scores_reached ON scores(reached);",
                 nullptr, nullptr, nullptr);
    boost::asio::io_context ioc;
    tcp::acceptor acceptor(ioc, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    std::printf("listening on http://127.0.0.1:%u\n", acceptor.local_endpoint().port());
    // Lets a program reading this output through a pipe learn the port at once; port 0 above had
    // the system pick a free one.
    std::fflush(stdout);
    std::thread(writer).detach();
    for (;;) {
        tcp::socket socket(ioc);
        acceptor.accept(socket);
        std::thread(serve, std::move(socket)).detach();
    }
}
