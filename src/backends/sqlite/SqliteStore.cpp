// A SqliteStore's commits: the changed rows in one transaction, a retry on
// a full disk, saving again once a full disk at start has room, and the
// messages for the player.
#include "backends/sqlite/SqliteStore.h"

#include "backends/sqlite/StoreFiles.h"
#include "backends/sqlite/StoreFormat.h"
#include "backends/sqlite/StoreLock.h"

#include <sqlite3.h>

#include <cstdio>

namespace roadside {

namespace {

// After a start on a full disk, the file is tried again each time the disk
// has at least this much more room than at the last try.
constexpr std::int64_t kRetryStep = 16 * 1024;

} // namespace

SqliteStore::~SqliteStore() {
    // Every way the game ends normally comes through here: what the last
    // frames left pending is written before the file closes.
    if (persistent() || retry_) commit();
    close();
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

bool SqliteStore::retryWritable() {
    const std::int64_t room = storefiles::freeBytes(path_);
    if (room < roomAtLastTry_ + kRetryStep) {
        // Less room than before: a later gain counts from here.
        if (room < roomAtLastTry_) roomAtLastTry_ = room;
        return false;
    }
    roomAtLastTry_ = room;
    close();
    std::string why;
    if (open(why, false) != OpenResult::Ok) {
        close();
        return false;
    }
    // The game in memory is what the player has: all of it goes to the file.
    retry_ = false;
    mode_ = Mode::Writable;
    unsaved_.clear();
    values().markAllPending();
    sayRecovered_ = true;
    return true;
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
    if (!persistent() && !(retry_ && retryWritable())) {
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
    if (sayRecovered_) {
        sayRecovered_ = false;
        tell(
            holds_ == storeformat::kSavedGame
                ? "Your game is saved again: the disk has room now, and all of this session's progress is in "
                  "the file."
                : "The " + holds_ + " is saved again: the disk has room now.");
    }
}

} // namespace roadside
