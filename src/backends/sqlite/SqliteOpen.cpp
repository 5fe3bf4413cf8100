// How a SqliteStore opens: the writer's lock, the file for writing, and the
// ways left when it cannot be written (read-only, or unsaved).
#include "backends/sqlite/SqliteStore.h"

#include "backends/sqlite/StoreFiles.h"
#include "backends/sqlite/StoreFormat.h"
#include "backends/sqlite/StoreLock.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace roadside {

namespace fs = std::filesystem;
using namespace storefiles;
using namespace storeformat;

namespace {

// A writer that cannot open its file with less room than this left puts it
// down to the disk, and tries again once room frees.
constexpr std::int64_t kLowRoom = 1 << 20;

// One pragma's (or query's) first column: SQLITE_OK when it was read or
// there was no row, else the error.
template <class Read> int pragma(sqlite3* db, const char* sql, Read&& read) {
    // A failed prepare leaves `st` null, which sqlite3_finalize() accepts, so a single exit path
    // serves every outcome.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    // Only the first row is read. A statement that gives no row ends in SQLITE_DONE, which is
    // turned into SQLITE_OK below, and `read` is then not called.
    if (rc == SQLITE_ROW) {
        read(st);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// `out` keeps the caller's value when there is no row, so callers set it beforehand.
int pragmaInt(sqlite3* db, const char* sql, int& out) {
    return pragma(db, sql, [&out](sqlite3_stmt* st) { out = sqlite3_column_int(st, 0); });
}

int pragmaText(sqlite3* db, const char* sql, std::string& out) {
    return pragma(db, sql, [&out](sqlite3_stmt* st) {
        auto* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    });
}

} // namespace

SqliteStore::SqliteStore(std::string path, std::string holds, std::shared_ptr<StoreLock> lock)
    : path_(std::move(path)), holds_(std::move(holds)) {
    start(std::move(lock));
}

// Tries the ways to open from best to worst: writable, writable after moving an unreadable file
// aside, read-only, and last unsaved. Each way that fails must leave the connection closed and
// `why` filled for the next one, since the player's message is built from it.
void SqliteStore::start(std::shared_ptr<StoreLock> lock) {
    if (path_.empty()) {
        runUnsaved("there is no home folder to keep it in");
        return;
    }
    makeFolders(path_);
    // One writer per file: the lock is held as long as the store is open.
    lock_ = lock ? std::move(lock) : StoreLock::take(path_ + ".lock");

    std::string why;
    if (lock_->held()) {
        // SQLite would create the file as the umask allows; the player's
        // saved game is theirs alone.
        if (!exists(path_)) {
            // O_EXCL leaves a file alone that appeared since the check. The new file has no bytes,
            // which SQLite takes as an empty database, so checkFormat() gives it its table.
            int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
        OpenResult r = open(why);
        // Only Unreadable moves the file. Unavailable means that it may be fine but cannot be used
        // now, so it stays where it is.
        if (r == OpenResult::Unreadable) {
            // The connection has to go before the rename, or it would stay attached to the file
            // under its new name.
            close();
            std::string aside = setAside(why);
            if (!aside.empty()) {
                asidePath_ = aside;
                std::string why2;
                r = open(why2);
                if (r == OpenResult::Ok) {
                    mode_ = Mode::Writable;
                    tell("The " + holds_ + " could not be read (" + why + "). It was kept as " + aside +
                         (holds_ == kSavedGame ? " and a new game has started."
                                               : " and a new one has started."));
                    return;
                }
                // The fresh file failed as well, so its reason replaces that of the file already
                // moved away. If the move itself failed, `why` keeps the first reason with the
                // move's error added by setAside().
                why = why2;
            }
        }
        // Damaged values found now are handled with those the game finds
        // as it loads, at the first commit: one copy of the file for all.
        if (r == OpenResult::Ok) {
            mode_ = Mode::Writable;
            return;
        }
        close();
        // Measured after close(), which leaves openError_ as open() set it. A negative result does
        // not count as low room.
        const std::int64_t room = freeBytes(path_);
        retry_ = noRoom(openError_) || (room >= 0 && room < kLowRoom);
        // The baseline for retryWritable(), which waits for kRetryStep more than this: with 500000
        // bytes free now, the next try comes at 516384.
        roomAtLastTry_ = room;
    } else {
        why = lock_->why();
    }

    // The file cannot be written by this copy: load it as it is, if it
    // holds a game, and leave it alone.
    if (freeBytes(path_) == 0) why = "the disk is full";
    std::string readWhy;
    // On success the connection stays open and the values are loaded; on failure openReadOnly()
    // has closed it, and `readWhy` is added to the message below.
    if (hasContent(path_) && openReadOnly(readWhy)) {
        loadedReadOnly(why);
        return;
    }
    // A file that holds something this copy cannot read is never written
    // over, even once the disk has room.
    if (hasContent(path_)) retry_ = false;
    if (!readWhy.empty()) why += "; " + readWhy;
    runUnsaved(why);
}

// The last resort: no connection and no values. retry_ must be settled before the call, because it
// picks the wording here and later decides whether commit() tries the file again.
void SqliteStore::runUnsaved(const std::string& why) {
    const bool game = holds_ == kSavedGame;
    close();
    values().clear();
    mode_ = Mode::Unsaved;
    unsaved_ = "not saved: " + why;
    std::string tail = game     ? retry_ ? " You can play; the game is saved as soon as the disk has room."
                                         : " You can play, but progress is lost when the game closes."
                       : retry_ ? " It starts empty and is saved as soon as the disk has room."
                                : " It starts empty and is not kept when the game closes.";
    tell((game ? "Your game cannot be saved (" : "The " + holds_ + " cannot be saved (") + why + ")." + tail);
}

void SqliteStore::loadedReadOnly(const std::string& why) {
    const bool game = holds_ == kSavedGame;
    mode_ = Mode::ReadOnly;
    // commit() copies this into error_ each time it finds that it cannot write.
    unsaved_ = "not saved: " + why;
    // When another copy holds the lock, the disk is not the problem, so the messages about room
    // are skipped.
    if (lock_->inUse()) {
        tell(game ? "Your saved game is open in another copy of the game. This copy shows it but does not "
                    "save: progress made here is lost when it closes, and the saved game is not touched."
                  : "The " + holds_ + " is open in another copy of the game; this copy does not change it.");
        return;
    }
    if (game)
        tell("Your saved game was loaded, but it cannot be saved (" + why + "). You can play; " +
             (retry_
                  ? "the game saves again as soon as the disk has room, and until then the file is untouched."
                  : "progress made now is lost when the game closes. The file is untouched."));
    else
        tell("The " + holds_ + " cannot be saved (" + why + "); its file is untouched" +
             (retry_ ? " until the disk has room." : "."));
}

// Can be called at any point, also twice or after a half-finished open(): null statements are
// accepted and each pointer is cleared. The statements go first because sqlite3_close() refuses to
// close a connection that still has some.
void SqliteStore::close() {
    for (sqlite3_stmt** s : {&begin_, &upsert_, &remove_, &end_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Connects, checks the format, sets the journal, prepares the statements and then loads the rows.
// With `load` false the values in memory stay as they are, which retryWritable() needs as they are
// newer than the file. After a failure the connection may still be open, and the caller closes it.
SqliteStore::OpenResult SqliteStore::open(std::string& why, bool load) {
    openError_ = SQLITE_OK;
    if (fs::is_directory(path_)) {
        why = "a folder is in its place";
        return OpenResult::Unreadable;
    }
    // Must be asked before the next call, which may create the file.
    const bool existed = hasContent(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A passing error, or any error on a file that held nothing, gives Unavailable, so start()
    // does not set aside a file with nothing in it to keep.
    auto fail = [&](int code) {
        openError_ = code;
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (transient(code) || !existed) return OpenResult::Unavailable;
        return OpenResult::Unreadable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // Codes now carry detail in their upper bits, so commit() masks with 0xff before it compares
    // with SQLITE_FULL.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite can fall back to a read-only connection and still report success; without this check
    // the failure would show only at a later write.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        openError_ = SQLITE_READONLY;
        why = "the file is read-only";
        return OpenResult::Unavailable;
    }

    // The format comes first: switching to WAL changes the file, and one that belongs to another
    // program must be refused before that.
    OpenStep step = checkFormat();
    if (step.code == SQLITE_OK && !step.refused) step = setJournal();
    if (step.refused) {
        why = step.why;
        return *step.refused;
    }
    if (step.code != SQLITE_OK) return fail(step.code);

    // The statements name the prefs table, so they can be compiled only once checkFormat() has
    // made or recognized it.
    if (!prepare(why) || (load && !loadRows(why))) {
        openError_ = sqlite3_errcode(db_);
        return transient(openError_) ? OpenResult::Unavailable : OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

SqliteStore::OpenStep SqliteStore::checkFormat() {
    int appId = 0, tables = 0;
    if (int rc = pragmaInt(db_, "PRAGMA application_id", appId); rc != SQLITE_OK) return OpenStep::failed(rc);
    if (int rc = pragmaInt(db_, "SELECT count(*) FROM sqlite_schema", tables); rc != SQLITE_OK)
        return OpenStep::failed(rc);
    // Blank means no id and no tables. A database with tables but id 0 is someone else's and is
    // refused below.
    if (appId == 0 && tables == 0) {
        // One transaction holds the table and both numbers, so an interrupted start leaves a blank
        // file and not a half-made one that the next start would refuse.
        const std::string init = "BEGIN IMMEDIATE;"
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                 "PRAGMA application_id = " +
                                 std::to_string(kApplicationId) +
                                 ";"
                                 "PRAGMA user_version = " +
                                 std::to_string(kSchemaVersion) + ";COMMIT;";
        if (int rc = sqlite3_exec(db_, init.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return OpenStep::failed(rc);
        appId = kApplicationId;
    }
    if (appId != kApplicationId)
        return OpenStep::refuse(OpenResult::Unreadable, "the file is not a Roadside saved game");
    int version = 0;
    if (int rc = pragmaInt(db_, "PRAGMA user_version", version); rc != SQLITE_OK) return OpenStep::failed(rc);
    if (version != kSchemaVersion)
        return OpenStep::refuse(OpenResult::Unreadable,
                                "the saved game has an unknown format " + std::to_string(version));
    std::string check;
    // A sound file gives the single row "ok"; otherwise the first row describes a problem, so
    // reading one row is enough.
    if (int rc = pragmaText(db_, "PRAGMA quick_check", check); rc != SQLITE_OK) return OpenStep::failed(rc);
    if (check != "ok") return OpenStep::refuse(OpenResult::Unreadable, "the file is damaged");
    return {};
}

SqliteStore::OpenStep SqliteStore::setJournal() {
    std::string mode;
    if (int rc = pragmaText(db_, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK)
        return OpenStep::failed(rc);
    // SQLite answers with the mode now in force, so a refused switch shows up as another name and
    // not as an error code.
    if (mode != "wal") return OpenStep::refuse(OpenResult::Unavailable, "its journal cannot be made");
    int ignored = 0;
    const std::string small = "PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimit);
    const std::string often = "PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages);
    for (const char* sql : {"PRAGMA synchronous = NORMAL", small.c_str(), often.c_str()})
        if (int rc = pragmaInt(db_, sql, ignored); rc != SQLITE_OK) return OpenStep::failed(rc);
    return {};
}

bool SqliteStore::openReadOnly(std::string& why) {
    // The file alone, as it is, creating nothing beside it; through the log
    // first when one holds commits not yet folded back (after a crash).
    const bool log = hasContent(path_ + "-wal");
    // Tries two ways, in an order set by `log`. With a log, the plain read-only open comes first
    // and the immutable one second, as the latter would not see the log's commits; without a log
    // the order is reversed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        close();
        int rc = (attempt == 0) == log ? sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr)
                                       : sqlite3_open_v2(immutableUri(path_).c_str(), &db_,
                                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_stmt* st = nullptr;
        int appId = 0, version = 0;
        rc = sqlite3_prepare_v2(db_, "SELECT * FROM pragma_application_id, pragma_user_version", -1, &st,
                                nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            appId = sqlite3_column_int(st, 0);
            version = sqlite3_column_int(st, 1);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(db_);
            continue;
        }
        // Wrong numbers end the search at once, while an SQLite error moves on to the other way of
        // opening.
        if (appId != kApplicationId || version != kSchemaVersion) {
            why = "the file is not a saved game this version can read";
            close();
            return false;
        }
        if (loadRows(why)) return true;
    }
    close();
    return false;
}

bool SqliteStore::prepare(std::string& why) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&end_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (auto [stmt, sql] : statements) {
        // Prepared once and reused for each commit until close(). If one fails, those already made
        // are left for close() to finalize.
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

// Rows gather in a local map and replace the store's values only after the whole table was read,
// so a failure midway leaves the values untouched.
bool SqliteStore::loadRows(std::string& why) {
    ChangeSet::Values rows;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Reset so that the loop condition steps again; the loop ends with SQLITE_DONE or an
        // error, which the checks after it tell apart.
        rc = SQLITE_OK;
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(st, 1);
            // For example, 3000000000 is above 2147483647, so it leaves the switch and is reported
            // as damaged instead of being cut to 32 bits.
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                rows[key] = static_cast<std::int32_t>(v);
                continue;
            }
            break;
        }
        case SQLITE_TEXT: {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            // The length comes from SQLite, so text with a zero byte inside is kept whole.
            rows[key] = std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
            continue;
        }
        default:
            break;
        }
        // A number beyond 32 bits, a fraction, bytes or nothing: not a value
        // the game ever writes.
        reportDamaged(key, "");
    }
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        // Drops the reports of this failed pass; another attempt reads the same rows and would
        // report them again.
        takeDamaged();
        return false;
    }
    values().loadCommitted(std::move(rows));
    return true;
}

} // namespace roadside
