#include "backends/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

namespace roadside {

namespace fs = std::filesystem;

namespace {

// "RDSD" in the header marks a file as ours; user_version is the schema.
constexpr int kApplicationId = 0x52445344;
constexpr int kSchemaVersion = 1;
// A second copy of the game holding the write lock makes a commit wait at
// most this long before it reports and retries at the next fixed step.
constexpr int kBusyTimeoutMs = 20;

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Errors that say nothing about the file's contents: the saved game may be
// fine, so it must not be set aside.
bool transient(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

} // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    std::string why;
    if (path_.empty()) {
        tell("Your game cannot be saved: there is no home folder to keep it in. You can play, but progress "
             "is lost when the game closes.");
        return;
    }
    std::error_code ec;
    if (auto dir = fs::path(path_).parent_path(); !dir.empty()) fs::create_directories(dir, ec);

    OpenResult r = open(why);
    if (r == OpenResult::Unreadable) {
        close();
        std::string aside = setAside(why);
        if (!aside.empty()) {
            asidePath_ = aside;
            std::string why2;
            r = open(why2);
            if (r == OpenResult::Ok) {
                tell("The saved game could not be read (" + why + "). It was kept as " + aside +
                     " and a new game has started.");
                return;
            }
            why = why2;
        }
    }
    if (r != OpenResult::Ok) {
        close();
        values().clear();
        tell("Your game cannot be saved (" + why +
             "). You can play, but progress is lost when the game closes.");
    }
}

SqliteStore::~SqliteStore() {
    close();
}

void SqliteStore::tell(std::string message) {
    notice_ = std::move(message);
    std::fprintf(stderr, "roadside: %s\n", notice_.c_str());
}

void SqliteStore::close() {
    for (sqlite3_stmt** s : {&begin_, &upsert_, &end_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SqliteStore::OpenResult SqliteStore::open(std::string& why) {
    const bool existed = exists(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (transient(code) || !existed) return OpenResult::Unavailable;
        return OpenResult::Unreadable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // One integer pragma; returns false (and sets rc) on error.
    auto pragmaInt = [&](const char* sql, int& out) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int(st, 0);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        return rc == SQLITE_OK || rc == SQLITE_DONE;
    };
    auto pragmaText = [&](const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        return rc == SQLITE_OK || rc == SQLITE_DONE;
    };

    int appId = 0, tables = 0;
    if (!pragmaInt("PRAGMA application_id", appId)) return fail(rc);
    if (!pragmaInt("SELECT count(*) FROM sqlite_schema", tables)) return fail(rc);
    if (appId == 0 && tables == 0) {
        const std::string init = "BEGIN IMMEDIATE;"
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                 "PRAGMA application_id = " +
                                 std::to_string(kApplicationId) +
                                 ";"
                                 "PRAGMA user_version = " +
                                 std::to_string(kSchemaVersion) + ";COMMIT;";
        rc = sqlite3_exec(db_, init.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        appId = kApplicationId;
    }
    if (appId != kApplicationId) {
        why = "the file is not a Roadside saved game";
        return OpenResult::Unreadable;
    }
    int version = 0;
    if (!pragmaInt("PRAGMA user_version", version)) return fail(rc);
    if (version != kSchemaVersion) {
        why = "the saved game has an unknown format " + std::to_string(version);
        return OpenResult::Unreadable;
    }
    std::string check, mode;
    if (!pragmaText("PRAGMA quick_check", check)) return fail(rc);
    if (check != "ok") {
        why = "the file is damaged";
        return OpenResult::Unreadable;
    }
    if (!pragmaText("PRAGMA journal_mode = WAL", mode)) return fail(rc);
    int ignored = 0;
    if (!pragmaInt("PRAGMA synchronous = NORMAL", ignored)) return fail(rc);

    if (!prepare(why) || !loadRows(why))
        return transient(sqlite3_errcode(db_)) ? OpenResult::Unavailable : OpenResult::Unreadable;
    return OpenResult::Ok;
}

bool SqliteStore::prepare(std::string& why) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
        {&end_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (auto [stmt, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool SqliteStore::loadRows(std::string& why) {
    ChangeSet::Values rows;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        std::string key = k;
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(st, 1);
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max())
                rows[key] = static_cast<std::int32_t>(v);
            else
                std::fprintf(stderr, "roadside: saved value of %s is out of range; using its default\n", k);
            break;
        }
        case SQLITE_TEXT: {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            rows[key] = std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
            break;
        }
        default:
            std::fprintf(stderr, "roadside: saved value of %s has no usable type; using its default\n", k);
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    values().loadCommitted(std::move(rows));
    return true;
}

std::string SqliteStore::setAside(std::string& why) {
    if (!exists(path_)) return {};
    std::string base = path_ + ".corrupt-" + utcStamp();
    std::string aside = base;
    for (int n = 2; exists(aside) || exists(aside + "-wal") || exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        why += "; it could not be moved aside: " + ec.message();
        return {};
    }
    // The journal files belong to the old file: keep them beside it, so the
    // fresh store does not pick them up.
    for (const char* suffix : {"-wal", "-shm"})
        if (exists(path_ + suffix)) fs::rename(path_ + suffix, aside + suffix, ec);
    return aside;
}

bool SqliteStore::writePending() {
    auto run = [](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin_);
    const auto& pending = values().pending();
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (auto* i = std::get_if<std::int32_t>(&value))
            sqlite3_bind_int(upsert_, 2, *i);
        else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        ok = run(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (ok) ok = run(end_);
    if (!ok) {
        error_ = std::string("saving failed: ") + sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
    }
    return ok;
}

void SqliteStore::commit() {
    if (values().pending().empty()) {
        error_.clear();
        return;
    }
    if (!db_) {
        error_ = notice_;
        return;
    }
    if (!writePending()) return;
    rowsWritten_ += static_cast<long long>(values().pending().size());
    values().markCommitted();
    error_.clear();
}

} // namespace roadside
