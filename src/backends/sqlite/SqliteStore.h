#pragma once
// The desktop save store: one SQLite file in WAL mode with
// synchronous=NORMAL, one row per key. Values live in memory; commit()
// writes only the keys whose value differs from the last commit, in one
// transaction, through statements prepared once at open.
//
// Opening never fails and never overwrites: a file that cannot be opened or
// is not a valid store is renamed to "<file>.corrupt-<UTC timestamp>" (its
// -wal and -shm files with it), a fresh store starts in its place and
// notice() holds a message for the player. When even that is impossible
// (no folder, a file in use by another copy of the game, a rename refused)
// the game runs unsaved: notice() says so and every commit reports why
// through lastError(), keeping the writes pending.
#include "platform/store/BufferedStore.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace roadside {

class SqliteStore final : public BufferedStore {
  public:
    // Opens or creates the store at `path`, creating its folder.
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void commit() override;
    const std::string& lastError() const override { return error_; }

    // A message for the player about how the store opened ("" when the saved
    // game opened as it should). Also written to standard error.
    const std::string& notice() const { return notice_; }
    // Where the unreadable old file was kept, or "" when nothing was set aside.
    const std::string& setAsidePath() const { return asidePath_; }
    // False when the game runs unsaved.
    bool persistent() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    // Rows written by commits since open (for tests and benchmarks).
    long long rowsWritten() const { return rowsWritten_; }

  private:
    enum class OpenResult { Ok, Unreadable, Unavailable };
    OpenResult open(std::string& why);
    void close();
    bool prepare(std::string& why);
    bool loadRows(std::string& why);
    bool writePending();
    std::string setAside(std::string& why);
    void tell(std::string message);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* end_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::string error_;
    std::string notice_;
    std::string asidePath_;
    long long rowsWritten_ = 0;
};

} // namespace roadside
