#pragma once
// The desktop save store: one SQLite file in WAL mode with
// synchronous=NORMAL, one row per key. Values live in memory; commit()
// writes only the keys whose value differs from the last commit, in one
// transaction, through statements prepared once at open. The write-ahead
// log is folded back every few commits and kept to a small size, so saving
// goes on with little room left on the disk; a commit that fails stays
// pending and is tried again at the next one. Closing commits what is
// pending.
//
// One writer per file: the store holds an exclusive lock (StoreLock) while
// it is open, on "<file>.lock" or one it shares with the game's other
// store. A second store on the same file (another copy of the game) loads
// the saved game read-only, never writes into it and says so.
//
// Opening never fails and never overwrites: a file that cannot be opened or
// is not a valid store is renamed to "<file>.corrupt-<UTC timestamp>" (its
// -wal and -shm files with it), a fresh store starts in its place and
// takeNotice() holds a message for the player. A readable file with
// damaged values (a number beyond 32 bits, a value of no usable type, one
// the game reports) is copied to such a name before anything is written,
// the damaged rows are dropped and the rest loads. A good file that cannot
// be written (read-only file or folder) loads read-only and is left
// untouched. When nothing can be opened the game runs unsaved. Then, and
// whenever a commit fails, lastError() says why and the writes stay
// pending. A store that holds the lock but could not write at start
// because the disk was full tries again at the commits after room frees,
// writes the whole game once it can and says so. Files are created
// readable by their owner only, in folders of their own.
//
// The parts: SqliteOpen.cpp (how the file opens), SqliteDamage.cpp (files
// that cannot be read, damaged values), this class's own file (commits,
// the retry after a full disk, messages); StoreLock and StoreFiles.
#include "platform/store/BufferedStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace roadside {

class StoreLock;

class SqliteStore final : public BufferedStore {
  public:
    // Opens or creates the store at `path`, creating its folder. `holds`
    // names the file's content in messages to the player ("saved game").
    // `lock` is the writer's lock it shares with another store; without
    // one it takes its own on "<path>.lock".
    explicit SqliteStore(std::string path, std::string holds = "saved game",
                         std::shared_ptr<StoreLock> lock = nullptr);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void commit() override;
    const std::string& lastError() const override { return error_; }
    std::string takeNotice() override;

    // The message about how the store opened ("" when the saved game opened
    // as it should). Also written to standard error.
    const std::string& notice() const { return notice_; }
    // Where the old file was kept (unreadable, or with damaged values), or
    // "" when nothing was set aside.
    const std::string& setAsidePath() const { return asidePath_; }
    // True when commits reach the file: false when the game runs unsaved or
    // the file is open read-only.
    bool persistent() const { return mode_ == Mode::Writable; }
    // The saved game was loaded but is not written (in use, or read-only).
    bool readOnly() const { return mode_ == Mode::ReadOnly; }
    const std::string& path() const { return path_; }
    // The writer's lock this store holds (or failed to take), for the
    // game's other store to share.
    const std::shared_ptr<StoreLock>& lock() const { return lock_; }
    // Rows written by commits since open (for tests and benchmarks).
    long long rowsWritten() const { return rowsWritten_; }

  private:
    enum class Mode { Writable, ReadOnly, Unsaved };
    enum class OpenResult { Ok, Unreadable, Unavailable };
    // The constructor's work: the lock, the file, the fallbacks.
    void start(std::shared_ptr<StoreLock> lock);
    void runUnsaved(const std::string& why);
    void loadedReadOnly(const std::string& why);
    // `load` false: the file opens for writing and its rows are not read
    // (the game in memory is what is written).
    OpenResult open(std::string& why, bool load = true);
    // A step of open(): an SQLite code other than 0 (the connection's
    // message says why), or a result of its own in its own words.
    struct OpenStep {
        int code = 0;
        std::optional<OpenResult> refused;
        std::string why;
        static OpenStep failed(int c) { return {c, std::nullopt, {}}; }
        static OpenStep refuse(OpenResult r, std::string w) { return {0, r, std::move(w)}; }
    };
    // The saved game's id (a new file gets its table), its format, a quick check.
    OpenStep checkFormat();
    // The write-ahead log, synchronous, and the log's limits.
    OpenStep setJournal();
    bool openReadOnly(std::string& why);
    void close();
    // After a start on a full disk: opens the file for writing once there
    // is more room than at the last try; true when it did.
    bool retryWritable();
    bool prepare(std::string& why);
    bool loadRows(std::string& why);
    // SQLITE_DONE, or the error that rolled the transaction back.
    int writePending();
    void handleDamage();
    std::string keepCopy(std::string& why);
    std::string setAside(std::string& why);
    void tell(std::string message);

    std::string path_;
    std::string holds_;
    std::shared_ptr<StoreLock> lock_;
    sqlite3* db_ = nullptr;
    Mode mode_ = Mode::Unsaved;
    // The error of the open that failed last.
    int openError_ = 0;
    // Set when a full disk kept this writer from the file at start: the
    // room there was at the last try, and a message is owed once saving
    // works.
    bool retry_ = false;
    std::int64_t roomAtLastTry_ = 0;
    bool sayRecovered_ = false;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* end_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::string error_;
    // Why commits cannot reach the file, when they cannot.
    std::string unsaved_;
    std::string notice_;
    std::vector<std::string> untold_;
    std::string asidePath_;
    // Damaged rows to drop from the file once a copy of it is kept.
    std::vector<std::string> drop_;
    bool committedSinceCopy_ = true;
    long long rowsWritten_ = 0;
};

} // namespace roadside
