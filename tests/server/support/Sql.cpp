/*
 * Runs SQL straight against a test's database, through sqlite3 or libpq depending on the form of
 * its address. Both public functions go through run, which picks the backend and returns an
 * Outcome; execSql keeps its error and querySql its value. Each call opens its own connection and
 * closes it before returning, so no session state carries over.
 */
#include "Sql.h"

#include <libpq-fe.h>
#include <sqlite3.h>

namespace roadside::test {

namespace {

// Matches only at position 0, so any other text, even a libpq "host=..." string, is taken as a
// SQLite path.
bool isPostgres(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

struct Outcome {
    std::string error;
    std::optional<std::string> value;
};

Outcome runSqlite(const std::string& path, const std::string& sql, bool wantRow) {
    Outcome out;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        out.error = db ? sqlite3_errmsg(db) : "cannot open";
        // A failed open can still leave a handle that must be closed, and its message has to be
        // copied first.
        sqlite3_close(db);
        return out;
    }
    // Waits up to 30 seconds for a lock another connection holds, such as the server's.
    sqlite3_busy_timeout(db, 30000);
    if (!wantRow) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            out.error = error ? error : "failed";
        sqlite3_free(error);
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out.value = text ? text : "";
        }
        // The column text belongs to the statement, so it is copied into the outcome before this
        // call.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

Outcome runPostgres(const std::string& uri, const std::string& sql, bool wantRow) {
    Outcome out;
    PGconn* c = PQconnectdb(uri.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        out.error = PQerrorMessage(c);
        PQfinish(c);
        return out;
    }
    PGresult* r = PQexec(c, sql.c_str());
    auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        out.error = PQresultErrorMessage(r);
    else if (wantRow && PQntuples(r) > 0)
        out.value = PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(c);
    return out;
}

Outcome run(const std::string& database, const std::string& sql, bool wantRow) {
    return isPostgres(database) ? runPostgres(database, sql, wantRow) : runSqlite(database, sql, wantRow);
}

} // namespace

std::string execSql(const std::string& database, const std::string& sql) {
    return run(database, sql, false).error;
}

std::optional<std::string> querySql(const std::string& database, const std::string& sql) {
    return run(database, sql, true).value;
}

} // namespace roadside::test
