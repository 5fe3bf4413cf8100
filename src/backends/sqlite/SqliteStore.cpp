#include "backends/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace roadside {

namespace fs = std::filesystem;

namespace {

// "RDSD" in the header marks a file as ours; user_version is the schema.
constexpr int kApplicationId = 0x52445344;
constexpr int kSchemaVersion = 1;
// A checkpoint that a reader (a second copy of the game) holds up makes a
// commit wait at most this long before it reports and retries at the next.
constexpr int kBusyTimeoutMs = 20;
// The log is folded back into the file once it holds this many pages, and
// kept at most this many bytes long: saving needs little room on the disk,
// and in steady state the log reuses the room it already has.
constexpr int kCheckpointPages = 32;
constexpr int kLogSizeLimit = 192 * 1024;
constexpr const char* kSavedGame = "saved game";

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool hasContent(const std::string& p) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    return !ec && size > 0;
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
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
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

// "<file>.corrupt-<UTC time>", with a number added when that name (or its
// journal files) is taken.
std::string freeAsideName(const std::string& path) {
    std::string base = path + ".corrupt-" + utcStamp();
    std::string aside = base;
    for (int n = 2; exists(aside) || exists(aside + "-wal") || exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Creates the folders of `file` that are missing, readable by their owner only.
void makeFolders(const std::string& file) {
    fs::path dir = fs::path(file).parent_path();
    std::vector<fs::path> missing;
    for (fs::path d = dir; !d.empty() && !exists(d.string()); d = d.parent_path()) {
        missing.push_back(d);
        if (d == d.parent_path()) break;
    }
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    for (const auto& d : missing)
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::replace, ec);
}

// A file URI that opens `path` as it is, ignoring locks and the log: the
// last way to read a saved game in a folder where nothing can be written.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

bool diskFull(const std::string& file) {
    struct statvfs v {};
    std::string dir = fs::path(file).parent_path().string();
    return ::statvfs(dir.empty() ? "." : dir.c_str(), &v) == 0 && v.f_bavail == 0;
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

} // namespace

SqliteStore::SqliteStore(std::string path, std::string holds)
    : path_(std::move(path)), holds_(std::move(holds)) {
    const bool game = holds_ == kSavedGame;
    const std::string theStore = "The " + holds_;
    const std::string unsavedTail = game ? " You can play, but progress is lost when the game closes."
                                         : " It starts empty and is not kept when the game closes.";
    auto runUnsaved = [&](const std::string& why) {
        close();
        values().clear();
        unsaved_ = "not saved: " + why;
        tell((game ? "Your game cannot be saved (" : theStore + " cannot be saved (") + why + ")." +
             unsavedTail);
    };
    if (path_.empty()) {
        runUnsaved("there is no home folder to keep it in");
        return;
    }
    makeFolders(path_);

    // One writer per file: the lock is held as long as the store is open.
    std::string lockWhy;
    bool inUse = false;
    lockFd_ = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        lockWhy = errno == EROFS || errno == EACCES || errno == EPERM ? "its folder cannot be written"
                                                                      : std::strerror(errno);
    } else if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        inUse = errno == EWOULDBLOCK;
        lockWhy = std::strerror(errno);
        ::close(lockFd_);
        lockFd_ = -1;
    }

    std::string why;
    if (lockFd_ >= 0) {
        // SQLite would create the file as the umask allows; the player's
        // saved game is theirs alone.
        if (!exists(path_)) {
            int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
        OpenResult r = open(why);
        if (r == OpenResult::Unreadable) {
            close();
            std::string aside = setAside(why);
            if (!aside.empty()) {
                asidePath_ = aside;
                std::string why2;
                r = open(why2);
                if (r == OpenResult::Ok) {
                    tell(theStore + " could not be read (" + why + "). It was kept as " + aside +
                         (game ? " and a new game has started." : " and a new one has started."));
                    return;
                }
                why = why2;
            }
        }
        // Damaged values found now are handled with those the game finds
        // as it loads, at the first commit: one copy of the file for all.
        if (r == OpenResult::Ok) return;
        close();
    } else {
        why = inUse ? "it is open in another copy of the game" : lockWhy;
    }

    // The file cannot be written by this copy: load it as it is, if it
    // holds a game, and leave it alone.
    if (diskFull(path_)) why = "the disk is full";
    std::string readWhy;
    if (hasContent(path_) && openReadOnly(readWhy)) {
        readOnly_ = true;
        unsaved_ = "not saved: " + why;
        if (inUse)
            tell(game
                     ? "Your saved game is open in another copy of the game. This copy shows it but does not "
                       "save: progress made here is lost when it closes, and the saved game is not touched."
                     : theStore + " is open in another copy of the game; this copy does not change it.");
        else
            tell(game ? "Your saved game was loaded, but it cannot be saved (" + why +
                            "). You can play; progress made now is lost when the game closes. The file is "
                            "untouched."
                      : theStore + " cannot be saved (" + why + "); its file is untouched.");
        return;
    }
    if (!readWhy.empty()) why += "; " + readWhy;
    runUnsaved(why);
}

SqliteStore::~SqliteStore() {
    // Every way the game ends normally comes through here: what the last
    // frames left pending is written before the file closes.
    if (persistent()) commit();
    close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

void SqliteStore::tell(std::string message) {
    std::fprintf(stderr, "roadside: %s\n", message.c_str());
    if (notice_.empty()) notice_ = message;
    untold_.push_back(std::move(message));
}

std::string SqliteStore::takeNotice() {
    handleDamage();
    std::string out;
    for (auto& m : untold_)
        out += (out.empty() ? "" : "\n") + m;
    untold_.clear();
    return out;
}

void SqliteStore::close() {
    for (sqlite3_stmt** s : {&begin_, &upsert_, &remove_, &end_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SqliteStore::OpenResult SqliteStore::open(std::string& why) {
    if (fs::is_directory(path_)) {
        why = "a folder is in its place";
        return OpenResult::Unreadable;
    }
    const bool existed = hasContent(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (transient(code) || !existed) return OpenResult::Unavailable;
        return OpenResult::Unreadable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return OpenResult::Unavailable;
    }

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
    if (mode != "wal") {
        why = "its journal cannot be made";
        return OpenResult::Unavailable;
    }
    int ignored = 0;
    if (!pragmaInt("PRAGMA synchronous = NORMAL", ignored)) return fail(rc);
    const std::string small = "PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimit);
    if (!pragmaInt(small.c_str(), ignored)) return fail(rc);
    const std::string often = "PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages);
    if (!pragmaInt(often.c_str(), ignored)) return fail(rc);

    if (!prepare(why) || !loadRows(why))
        return transient(sqlite3_errcode(db_)) ? OpenResult::Unavailable : OpenResult::Unreadable;
    return OpenResult::Ok;
}

bool SqliteStore::openReadOnly(std::string& why) {
    // The file alone, as it is, creating nothing beside it; through the log
    // first when one holds commits not yet folded back (after a crash).
    const bool log = hasContent(path_ + "-wal");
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
        rc = SQLITE_OK;
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(st, 1);
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                rows[key] = static_cast<std::int32_t>(v);
                continue;
            }
            break;
        }
        case SQLITE_TEXT: {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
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
        takeDamaged();
        return false;
    }
    values().loadCommitted(std::move(rows));
    return true;
}

std::string SqliteStore::setAside(std::string& why) {
    if (!exists(path_)) return {};
    std::string aside = freeAsideName(path_);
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

std::string SqliteStore::keepCopy(std::string& why) {
    // Folds the log into the file first, so the copy is one whole file.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    std::string aside = freeAsideName(path_);
    std::error_code ec;
    fs::copy_file(path_, aside, ec);
    if (!ec && hasContent(path_ + "-wal")) fs::copy_file(path_ + "-wal", aside + "-wal", ec);
    if (ec) {
        why = ec.message();
        for (const char* suffix : {"", "-wal"})
            fs::remove(aside + suffix, ec);
        return {};
    }
    for (const char* suffix : {"", "-wal"})
        if (exists(aside + suffix))
            fs::permissions(aside + suffix, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::replace, ec);
    return aside;
}

void SqliteStore::handleDamage() {
    if (!anyDamaged()) return;
    auto found = takeDamaged();
    if (!db_) return;
    std::vector<std::string> names, keys;
    for (auto& [key, what] : found) {
        names.push_back(what.empty() ? "the saved value \"" + key + "\"" : what);
        keys.push_back(key);
    }
    const std::string head =
        (holds_ == kSavedGame ? "Part of your saved game was damaged: "
                              : "Part of the " + holds_ + " was damaged: ") +
        joinNames(names) + ". " +
        (names.size() == 1 ? "It is back to its starting value" : "They are back to their starting values") +
        "; the rest was loaded. ";
    // Read as missing from now on, so each is told once.
    for (auto& key : keys)
        values().forget(key);
    if (readOnly_) {
        tell(head + "The file is untouched.");
        return;
    }
    std::string why;
    std::string copy = committedSinceCopy_ ? keepCopy(why) : asidePath_;
    if (copy.empty()) {
        // Nothing is dropped from a file that could not be kept.
        tell(head + "A copy of the file as it was could not be kept (" + why + ").");
        return;
    }
    asidePath_ = copy;
    committedSinceCopy_ = false;
    tell(head + "The file as it was is kept as " + copy + ".");
    // The damaged rows leave the file now that it is kept, so the next start
    // finds nothing to report; the game writes their new values.
    drop_.insert(drop_.end(), keys.begin(), keys.end());
    if (writePending() == SQLITE_DONE) {
        rowsWritten_ += static_cast<long long>(values().pending().size());
        values().markCommitted();
        drop_.clear();
        committedSinceCopy_ = true;
    }
}

int SqliteStore::writePending() {
    auto run = [](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc;
    };
    int rc = run(begin_);
    bool ok = rc == SQLITE_DONE;
    for (auto it = drop_.begin(); ok && it != drop_.end(); ++it) {
        sqlite3_bind_text(remove_, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
        ok = (rc = run(remove_)) == SQLITE_DONE;
        sqlite3_clear_bindings(remove_);
    }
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
        ok = (rc = run(upsert_)) == SQLITE_DONE;
        sqlite3_clear_bindings(upsert_);
    }
    if (ok) ok = (rc = run(end_)) == SQLITE_DONE;
    if (!ok) {
        error_ = std::string("saving failed: ") + sqlite3_errstr(rc) + "; the game keeps trying";
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    }
    return SQLITE_DONE;
}

void SqliteStore::commit() {
    handleDamage();
    if (!persistent()) {
        error_ = unsaved_;
        return;
    }
    if (values().pending().empty() && drop_.empty()) {
        error_.clear();
        return;
    }
    if (int rc = writePending(); rc != SQLITE_DONE) {
        // A full disk: fold the log back so it starts over in the room it
        // already has, and try once more; else at the next commit.
        if ((rc & 0xff) != SQLITE_FULL) return;
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        if (writePending() != SQLITE_DONE) return;
    }
    rowsWritten_ += static_cast<long long>(values().pending().size());
    values().markCommitted();
    drop_.clear();
    committedSinceCopy_ = true;
    error_.clear();
}

} // namespace roadside
