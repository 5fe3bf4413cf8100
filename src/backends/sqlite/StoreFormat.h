#pragma once
// What marks an SQLite file as the game's store, and how its connection is
// tuned: shared by the parts of SqliteStore.
#include <sqlite3.h>

namespace roadside::storeformat {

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
// The `holds` of the saved game, whose messages speak to the player as "your game".
constexpr const char* kSavedGame = "saved game";

// Errors that say nothing about the file's contents: the saved game may be
// fine, so it must not be set aside.
inline bool transient(int rc) {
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

// Errors a full disk gives.
inline bool noRoom(int rc) {
    return (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR;
}

} // namespace roadside::storeformat
