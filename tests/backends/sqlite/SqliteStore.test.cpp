/*
 * These tests run a SQLite-backed key-value store against real files, checking what reaches the
 * disk, what a later start reads back and what message the player gets. The usual path is to open
 * a store on a path in a temporary folder, set values, commit, then look at the result through a
 * second store or a plain SQLite connection. Helpers damage files behind the store's back, fill a
 * small disk or make a file read-only, so that failures come from the system itself. Scopes matter
 * throughout: closing a store commits what is pending and frees the file for the next writer, so a
 * block's closing brace is often a step of the test. Some tests need root to mount and are
 * skipped, in whole or by case, without it.
 */
#include "backends/sqlite/SqliteStore.h"
#include "backends/posix/StorePath.h"
#include "backends/sqlite/StoreLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace roadside {
namespace {

namespace fs = std::filesystem;

// Each test's own folder.
struct TempDir : test::TempDir {
    TempDir() : test::TempDir("roadside-store") {}
};
using test::readBytes;

// Replaces the whole content. The stream closes on return, so a store opened afterwards sees the
// new bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void execRaw(const std::string& file, const std::string& sql) {
    // A failed ASSERT leaves only this helper, not the test that called it. The SQL is checked
    // with EXPECT instead, so that the error text is still freed and the connection closed when it
    // fails; an open connection could keep locks that disturb the store under test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Lists the main files that were set aside. Their `-wal` and `-shm` companions are left out, so
// one set-aside store counts as one entry even if its log moved with it.
std::vector<fs::path> asideFiles(const TempDir& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos &&
            e.path().filename().string().find("-wal") == std::string::npos &&
            e.path().filename().string().find("-shm") == std::string::npos)
            out.push_back(e.path());
    return out;
}

TEST(SqliteStore, ValuesSurviveCloseAndReopen) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    // The values sit at the edges: both 32-bit limits, an empty text, a text made of digits that
    // must not come back as a number, and a key that would break SQL built by pasting strings. The
    // quoted text needs its explicit length of 26, because a constructor that stops at the NUL
    // byte would keep just the first 18 characters.
    const std::vector<std::pair<std::string, StoreValue>> table = {
        {"priceGas", 7},
        {"myMoney", std::string("9223372036854775807")},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"empty", std::string()},
        {"digits", std::string("123")},
        {"x'); DROP TABLE prefs; --", std::string("quote ' and \" and \0 inside", 26)},
        {"zażółć", std::string("gęślą jaźń")},
    };
    {
        // This store lives in a block of its own so that it is closed, and has written its pending
        // value, before the second one opens the same file.
        SqliteStore store(file);
        EXPECT_EQ(store.notice(), "");
        EXPECT_TRUE(store.persistent());
        for (auto& [key, value] : table)
            std::visit(
                [&, &k = key](auto& v) {
                    // The variant's alternative picks the setter at compile time. `v` is a
                    // reference to a const element, so the type has to be decayed before it can
                    // equal `std::int32_t`.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::int32_t>)
                        store.setInt(k, v);
                    else
                        store.setString(k, v);
                },
                value);
        store.setInt("overwritten", 1);
        store.commit();
        store.setInt("overwritten", 2);
        store.commit();
        // No commit follows this line, so the value reaches the file only through the store's
        // destructor.
        store.setInt("pending at close", 5);
        EXPECT_EQ(store.lastError(), "");
    }
    SqliteStore store(file);
    EXPECT_EQ(store.notice(), "");
    // `peek` returns the stored variant, so this compares the type as well as the value: "digits"
    // has to be the text "123", not the integer 123.
    for (auto& [key, value] : table)
        EXPECT_EQ(store.peek(key), value) << key;
    EXPECT_EQ(store.getInt("overwritten", 0), 2);
    EXPECT_EQ(store.getInt("pending at close", 0), 5) << "closing commits";
    EXPECT_EQ(store.getInt("never", 42), 42);
}

TEST(SqliteStore, CommitWritesOnlyChangedValues) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    SqliteStore store(file);
    for (int i = 0; i < 40; ++i)
        store.setInt("k" + std::to_string(i), i);
    store.commit();
    // The counter runs over the store's whole life rather than per commit: 40 here, then 41 after
    // the next commit that changes one row.
    EXPECT_EQ(store.rowsWritten(), 40);

    // Another program changes k5 behind the store's back; a commit that
    // rewrote unchanged rows would put the store's copy back.
    execRaw(file, "UPDATE prefs SET value = 999 WHERE key = 'k5'");
    // Sets the 40 keys again, but only k1 gets a value other than the committed one. k5 is set to
    // 5, which matches what this store last committed although the file now holds 999, so it must
    // not become pending.
    for (int i = 0; i < 40; ++i)
        store.setInt("k" + std::to_string(i), i == 1 ? 100 : i);
    store.setInt("k2", 200);
    store.setInt("k2", 2); // back to the committed value before the commit
    // Only k1 is left. k2 went from 2 to 200 and back to 2, and a value equal to the committed one
    // drops out of the pending set.
    EXPECT_EQ(store.pendingCount(), 1u);
    store.commit();
    EXPECT_EQ(store.rowsWritten(), 41);
    store.commit();
    EXPECT_EQ(store.rowsWritten(), 41) << "a commit with nothing changed writes nothing";

    // The first store is still open, so this one is a second reader of the file. It sees 999 for
    // k5 only if neither later commit wrote that row.
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.getInt("k5", 0), 999);
    EXPECT_EQ(reopened.getInt("k1", 0), 100);
    EXPECT_EQ(reopened.getInt("k2", 0), 2);
}

TEST(SqliteStore, UnreadableFileIsSetAsideAndANewGameStarts) {
    struct Case {
        const char* name;
        // Puts the unusable thing at the given path. It runs once per round and has to produce the
        // same bytes both times, since both set-aside files are compared with one earlier reading.
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const std::string& f) { writeBytes(f, "this is not a database, just some bytes\n"); }},
        {"a database of another program",
         [](const std::string& f) {
             execRaw(f, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('mine');");
         }},
        {"a store with a damaged page",
         [](const std::string& f) {
             {
                 // 200 texts of 50 characters make the file larger than 8192 bytes, so the range
                 // overwritten below lies wholly inside it. The block closes the store before the
                 // raw bytes are read and replaced.
                 SqliteStore s(f);
                 for (int i = 0; i < 200; ++i)
                     s.setString("key" + std::to_string(i), std::string(50, 'x'));
                 s.commit();
             }
             std::string bytes = readBytes(f);
             ASSERT_GT(bytes.size(), 8192u);
             // Only bytes 4096 to 8191 change. The SQLite header at the start of the file stays
             // intact, so the file still looks like a database and the damage has to be found
             // further in.
             for (std::size_t i = 4096; i < 8192; ++i)
                 bytes[i] = static_cast<char>(i * 7);
             writeBytes(f, bytes);
         }},
        {"a folder where the file should be", [](const std::string& f) { fs::create_directory(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("save.sqlite");
        c.make(file);
        // A folder has no bytes to compare, so for that case only the move and the message are
        // checked.
        const bool wasFile = fs::is_regular_file(file);
        const std::string before = wasFile ? readBytes(file) : "";

        // Twice in the same second: the second old file must not replace the first.
        for (int round = 1; round <= 2; ++round) {
            // Round 1 left a working store at this path. It is removed with its log files, so that
            // the new unreadable file does not meet a log belonging to the old one. `fs::remove`
            // just returns false for a name that does not exist.
            if (round == 2) {
                for (const char* suffix : {"", "-wal", "-shm"})
                    fs::remove(file + suffix);
                c.make(file);
            }
            SqliteStore store(file);
            EXPECT_NE(store.notice().find("could not be read"), std::string::npos) << store.notice();
            EXPECT_TRUE(store.persistent());
            ASSERT_NE(store.setAsidePath(), "");
            EXPECT_NE(store.notice().find(store.setAsidePath()), std::string::npos);
            // `rfind` with position 0 can match only at the start, which makes this a "starts
            // with" test: the old file stays in the same folder, under its own name plus a suffix.
            EXPECT_EQ(store.setAsidePath().rfind(file + ".corrupt-", 0), 0u) << store.setAsidePath();
            if (wasFile) {
                EXPECT_EQ(readBytes(store.setAsidePath()), before);
            }
            // The damaged-page case had stored "key1", so an empty result there shows that nothing
            // was carried over from the old file.
            EXPECT_EQ(store.peek("key1"), std::nullopt) << "a new game starts";
            EXPECT_EQ(asideFiles(dir).size(), static_cast<std::size_t>(round));
            store.setInt("priceGas", 3);
            store.commit();
            EXPECT_EQ(store.lastError(), "");
        }
        // The store of round 2 closed at the end of the loop body. This start must find an
        // ordinary store with nothing left to report.
        SqliteStore again(file);
        EXPECT_EQ(again.notice(), "");
        EXPECT_EQ(again.getInt("priceGas", 0), 3);
    }
}

TEST(SqliteStore, FailedCommitKeepsWritesPendingAndReports) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    SqliteStore store(file);
    store.setInt("a", 1);
    store.commit();

    // Another program holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // `BEGIN IMMEDIATE` takes SQLite's write lock at once without changing anything, so the commit
    // below fails while the file itself stays healthy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("a", 2);
    store.commit();
    EXPECT_NE(store.lastError(), "");
    EXPECT_EQ(store.pendingCount(), 1u);
    // The failed commit does not roll the value back in memory: the game goes on with 2 while the
    // file still holds 1.
    EXPECT_EQ(store.getInt("a", 0), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The value is not set again, so this commit succeeds in saving 2 only because the failed one
    // kept it pending.
    store.commit();
    EXPECT_EQ(store.lastError(), "");
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(SqliteStore(file).getInt("a", 0), 2);
}

TEST(SqliteStore, WithoutAPlaceToSaveTheGameRunsUnsavedAndSaysSo) {
    // Two ways to have no place: an empty path, and a folder under `/proc`, where even root cannot
    // create one.
    for (const std::string& path : {std::string(), std::string("/proc/roadside-no-such/save.sqlite")}) {
        SCOPED_TRACE(path);
        SqliteStore store(path);
        EXPECT_FALSE(store.persistent());
        EXPECT_NE(store.notice().find("cannot be saved"), std::string::npos) << store.notice();
        store.setInt("a", 4);
        store.commit();
        EXPECT_NE(store.lastError(), "");
        EXPECT_EQ(store.getInt("a", 0), 4);
        // With nowhere to write, the value stays pending after the commit, and the error is
        // reported as for any other failed commit.
        EXPECT_EQ(store.pendingCount(), 1u);
    }
}

// The child commits a rising number and, after each commit, sends that number through a pipe. The
// parent kills it at an arbitrary moment past 300 and compares the file with the last number it
// received. The child's loop has no normal end, and its error exits use `_exit`, so the child
// never runs the rest of the test program.
TEST(SqliteStore, ProcessKilledWhileCommittingKeepsItsLastCommit) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // With the read end closed here, the parent holds the only one. If the parent dies, the
        // child's next write fails and the endless loop ends.
        close(fds[0]);
        SqliteStore store(file);
        for (std::int32_t i = 1;; ++i) {
            // Three keys per commit: after the kill they must agree.
            store.setInt("a", i);
            store.setInt("b", i);
            store.setString("c", std::to_string(i));
            store.commit();
            if (!store.lastError().empty()) _exit(3);
            // The number is sent after the commit, so whatever the parent reads is already saved.
            // The reverse order would allow a number that never reached the file.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // The parent must give up its own write end. Otherwise the pipe would still have a writer
    // after the child's death, and the draining loop below would wait forever instead of reaching
    // the end.
    close(fds[1]);
    std::int32_t last = 0, got = 0;
    while (last < 300 && read(fds[0], &got, sizeof got) == sizeof got)
        last = got;
    ASSERT_EQ(last, 300) << "the child stopped early";
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The child may have run ahead of the reader. If the parent stopped at 300 while 301 to 340
    // were still in the pipe, this raises `last` to 340, and the file may then hold 340, or 341 if
    // the kill fell between a commit and its message.
    while (read(fds[0], &got, sizeof got) == sizeof got)
        last = got;
    close(fds[0]);

    SqliteStore store(file);
    EXPECT_EQ(store.notice(), "");
    // The fallback of -1 makes a lost key fail the lower bound instead of passing as a small
    // number.
    std::int32_t a = store.getInt("a", -1);
    EXPECT_GE(a, last);
    EXPECT_LE(a, last + 1) << "at most the commit in flight when it was killed";
    EXPECT_EQ(store.getInt("b", -1), a);
    EXPECT_EQ(store.getString("c", ""), std::to_string(a));
}

// The SQLite type of one row as another program reads it ("missing" when absent).
std::string rowType(const std::string& file, const std::string& key) {
    // "missing" is the starting value and is replaced only when a row is found, so it is also the
    // answer when the file cannot be opened or has no `prefs` table. The file is opened read-only
    // so that looking at it cannot create or change it.
    sqlite3* db = nullptr;
    std::string type = "missing";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            // The text from `sqlite3_column_text` belongs to the statement, so it is copied into
            // `type` before the statement is finalized.
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        // Finalizing a null statement does nothing, so this also covers a failed prepare. The
        // close below stands outside the `if` because SQLite can hand back a connection even when
        // opening fails, and it must still be released.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return type;
}

// Returns the permission bits without the file type. A file that cannot be examined gives 0, which
// fails a comparison with 0600 or 0700.
unsigned modeOf(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A small tmpfs on a folder of its own, unmounted when the test ends however
// it ends. Only root may mount: elsewhere why() says so and tests skip.
class SmallDisk {
  public:
    // Does not throw when the mount is impossible: `why()` is then non-empty and the folder is an
    // ordinary one on the normal disk. Callers must check `why()` before filling it, or
    // `fillUntil` would work on the real disk.
    explicit SmallDisk(const std::string& size) : options_("size=" + size + ",mode=0700") {
        if (::geteuid() != 0) {
            why_ = "mounting a small tmpfs needs root";
            return;
        }
        if (::mount("tmpfs", dir_.path.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
            why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        // A lazy unmount works even if a file on the disk is still open. It runs before `dir_` is
        // destroyed, so the folder is an ordinary one again by then.
        if (mounted_) ::umount2(dir_.path.c_str(), MNT_DETACH);
    }
    const std::string& why() const { return why_; }
    const TempDir& dir() const { return dir_; }
    bool makeReadOnly() {
        // Remounts in place with the same size and mode. The kernel refuses this while a file on
        // the disk is open for writing, so stores on it must be closed first.
        return ::mount(nullptr, dir_.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
    }
    std::uint64_t freeBytes() const {
        // Zeroed first, so a failed call counts as no free space. The block count is widened to 64
        // bits before it is multiplied.
        struct statvfs v {};
        ::statvfs(dir_.path.c_str(), &v);
        return static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
    }
    // Fills the disk with a file of its own until at most `left` bytes are free.
    void fillUntil(std::uint64_t left) {
        // Append mode lets a later call go on from where an earlier one stopped, as when a test
        // first leaves 200 KB and then nothing. Each block is flushed so that the next
        // `freeBytes()` counts it, and a failed write ends the loop as well.
        std::ofstream out(dir_.path / "filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'f');
        while (freeBytes() > left && out.write(block.data(), block.size()))
            out.flush();
    }
    // The filler is not held open between calls, so removing it gives its space back at once.
    void emptyFiller() { fs::remove(dir_.path / "filler"); }

  private:
    TempDir dir_;
    std::string options_;
    std::string why_;
    bool mounted_ = false;
};

// Makes a file read-only for this process: a read-only bind mount over it for
// root (which ignores permissions), its mode bits for anyone else.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::string& file) : file_(file) {
        // For root the file is first bind-mounted onto itself and then remounted read-only. It
        // takes two calls because Linux ignores the read-only flag while making a new bind mount.
        // Only this path is affected; the folder around it stays writable.
        if (::geteuid() == 0) {
            mounted_ =
                ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                ::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
            if (!mounted_) why_ = std::string("cannot bind-mount a file read-only: ") + std::strerror(errno);
        } else {
            ::chmod(file.c_str(), 0400);
        }
    }
    // As root this unmounts whatever `mounted_` says, because the bind may have worked and only
    // the read-only remount failed. The object must go before the folder that holds the file, or
    // the mount would get in the way of deleting it.
    ~ReadOnlyFile() {
        if (::geteuid() == 0)
            ::umount2(file_.c_str(), MNT_DETACH);
        else
            ::chmod(file_.c_str(), 0600);
    }
    const std::string& why() const { return why_; }

  private:
    std::string file_;
    std::string why_;
    bool mounted_ = false;
};

// Leaves a complete save behind. The store closes on return, so the caller can open, copy or block
// the file with no writer on it.
void saveSome(const std::string& file) {
    SqliteStore store(file);
    store.setInt("totalCars", 77);
    store.setString("myMoneyString", "123456789012");
    store.commit();
    ASSERT_EQ(store.lastError(), "");
}

// Both stores live in one process here, so the lock has to work between two stores of the same
// program and not just between programs.
TEST(SqliteStore, OneWriterPerFileASecondStoreLoadsItReadOnly) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    SqliteStore first(file);
    first.setInt("a", 1);
    first.commit();
    {
        SqliteStore second(file);
        EXPECT_TRUE(second.readOnly());
        EXPECT_FALSE(second.persistent());
        EXPECT_NE(second.notice().find("open in another copy of the game"), std::string::npos)
            << second.notice();
        EXPECT_EQ(second.getInt("a", 0), 1) << "it shows the saved game";
        // The second store accepts changes in memory but has no way to save them. "b" exists
        // nowhere else, so its absence from the file further down shows that closing did not write
        // it either.
        second.setInt("a", 99);
        second.setInt("b", 5);
        second.commit();
        EXPECT_NE(second.lastError(), "");
        first.setInt("a", 2);
        first.commit();
        EXPECT_EQ(first.lastError(), "") << "the first copy saves while the second is open";
    } // the second closes: nothing of it is written
    EXPECT_EQ(rowType(file, "b"), "missing");
    first.setInt("c", 3);
    first.commit();
    EXPECT_EQ(first.lastError(), "");
}

// Two pipes put the processes in step. The child opens the store and sends a byte on `ready`; the
// parent then opens its own store and sends a byte on `done`, which lets the child exit. The
// parent's store is therefore opened and closed while the child still owns the file.
TEST(SqliteStore, OneWriterPerFileAcrossProcesses) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SqliteStore store(file);
        store.setInt("owner", 1);
        store.commit();
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(3);
        if (read(done[0], &c, 1) != 1) _exit(4); // holds the save until told
        // `_exit` skips the destructor, so the lock is given up by the end of the process and not
        // by the store closing. The child's value is already committed by then.
        _exit(store.persistent() ? 0 : 5);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        SqliteStore other(file);
        EXPECT_TRUE(other.readOnly());
        EXPECT_EQ(other.getInt("owner", 0), 1);
        other.setInt("owner", 2);
        other.commit();
        EXPECT_NE(other.lastError(), "");
    }
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    // Waiting for the child makes sure the owner is gone before the last store tries to become the
    // writer.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
    SqliteStore after(file);
    EXPECT_TRUE(after.persistent()) << "free again once the owner is gone";
    EXPECT_EQ(after.getInt("owner", 0), 1);
}

TEST(SqliteStore, DamagedValuesAreKeptInACopyTheRestLoadsAndThePlayerIsToldOnce) {
    // Says who notices the damage. For Int and String the store's own getter refuses the row and
    // returns the fallback; for Reported the store returns the text as valid, and the caller has
    // to say that it is unusable.
    enum class Read { Int, String, Reported };
    struct Case {
        const char* name;
        const char* key;
        const char* damage; // SQL value put in the key's row
        Read read;
        const char* words; // how the message names it
        // The type the damaged row must still have in the set-aside copy. It shows that the copy
        // was made before the row was removed.
        const char* copiedType;
    };
    const Case cases[] = {
        {"an integer beyond 32 bits", "n", "5000000000", Read::Int, "\"n\"", "integer"},
        {"an integer below 32 bits", "n", "-3000000000", Read::Int, "\"n\"", "integer"},
        {"a fraction", "n", "1.5", Read::Int, "\"n\"", "real"},
        {"bytes", "n", "x'00ff'", Read::Int, "\"n\"", "blob"},
        {"no value", "n", "NULL", Read::Int, "\"n\"", "null"},
        {"text where a number belongs", "n", "'12'", Read::Int, "\"n\"", "text"},
        {"a number where text belongs", "s", "12", Read::String, "\"s\"", "integer"},
        {"a text the game cannot use", "s", "'+42'", Read::Reported, "your money", "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("save.sqlite");
        {
            SqliteStore store(file);
            store.setInt("n", 7);
            store.setString("s", "hello");
            store.setInt("good", 3);
            store.commit();
        }
        // For the fraction this runs `UPDATE prefs SET value = 1.5 WHERE key = 'n'`. The store is
        // closed at this point, so the next start is the first to meet the bad value.
        execRaw(file, std::string("UPDATE prefs SET value = ") + c.damage + " WHERE key = '" + c.key + "'");
        {
            SqliteStore store(file);
            EXPECT_EQ(store.getInt("good", 0), 3) << "the rest loads";
            switch (c.read) {
            case Read::Int:
                // 5000000000 is a valid SQLite integer but lies above the 32-bit limit of
                // 2147483647, so the getter must give its fallback and not a truncated number.
                EXPECT_EQ(store.getInt(c.key, -1), -1);
                break;
            case Read::String:
                EXPECT_EQ(store.getString(c.key, "fallback"), "fallback");
                break;
            case Read::Reported:
                EXPECT_EQ(store.getString(c.key, ""), "+42");
                store.reportDamaged(c.key, c.words);
                break;
            }
            store.commit();
            const std::string told = store.takeNotice();
            // A value refused by the store is named by its quoted key, as in `damaged: the saved
            // value "n"`. A reported one uses the caller's own words, as in `damaged: your money`.
            EXPECT_NE(told.find(std::string("damaged: ") +
                                (c.read == Read::Reported ? "" : "the saved value ") + c.words),
                      std::string::npos)
                << told;
            ASSERT_NE(store.setAsidePath(), "");
            EXPECT_NE(told.find("kept as " + store.setAsidePath()), std::string::npos) << told;
            EXPECT_EQ(rowType(store.setAsidePath(), c.key), c.copiedType) << "the copy is the file as it was";
            EXPECT_EQ(rowType(store.setAsidePath(), "good"), "integer");
            EXPECT_EQ(modeOf(store.setAsidePath()), 0600u);
            EXPECT_EQ(store.takeNotice(), "") << "told once";
            store.getInt(c.key, -1);
            store.commit();
            EXPECT_EQ(store.takeNotice(), "") << "a read after the first is not news";
        }
        EXPECT_EQ(rowType(file, c.key), "missing") << "the damaged row left the file";
        EXPECT_EQ(rowType(file, "good"), "integer");
        SqliteStore again(file);
        // Reads the key as both types. The row has been removed, so both reads find nothing, and
        // the folder still holds the one copy from the previous start.
        again.getInt(c.key, 0);
        again.getString(c.key, "");
        again.commit();
        EXPECT_EQ(again.takeNotice(), "") << "the next start has nothing to tell";
        EXPECT_EQ(asideFiles(dir).size(), 1u);
    }
}

TEST(SqliteStore, MessagesAboutTheServicesStoreNameIt) {
    const std::string name = "game-services store (services.sqlite)";
    TempDir dir;
    const std::string unreadable = dir.file("services.sqlite");
    writeBytes(unreadable, "not a database at all, just some bytes of something else");
    {
        SqliteStore store(unreadable, name);
        const std::string told = store.takeNotice();
        EXPECT_NE(told.find("The " + name + " could not be read"), std::string::npos) << told;
        EXPECT_EQ(told.find("saved game"), std::string::npos) << told;
        EXPECT_EQ(told.find("new game"), std::string::npos) << told;
        // Saved when the block closes the store, which gives the raw UPDATE below a row to damage.
        store.setInt("achievement.x", 1 << 30);
    }
    execRaw(unreadable, "UPDATE prefs SET value = 1.5 WHERE key = 'achievement.x'");
    SqliteStore store(unreadable, name);
    // No getter is called on this store, so the fraction has to be noticed without the game asking
    // for the key.
    store.commit();
    const std::string told = store.takeNotice();
    EXPECT_NE(told.find("Part of the " + name + " was damaged"), std::string::npos) << told;
    EXPECT_EQ(told.find("saved game"), std::string::npos) << told;
}

TEST(SqliteStore, FilesAreReadableByTheirOwnerOnly) {
    TempDir dir;
    // With this mask, files and folders made with the usual modes would come out as 0644 and 0755.
    // The stricter modes checked below must therefore come from the store itself. The mask belongs
    // to the whole process, so it is put back afterwards.
    const mode_t oldMask = ::umask(022);
    const std::string file = dir.file("new/deeper/save.sqlite");
    {
        SqliteStore store(file);
        store.setInt("a", 1);
        store.commit();
        EXPECT_EQ(modeOf(dir.file("new")), 0700u);
        EXPECT_EQ(modeOf(dir.file("new/deeper")), 0700u);
        // The log files are checked while the store is open, because SQLite normally removes them
        // when the last connection closes.
        for (const char* suffix : {"", "-wal", "-shm", ".lock"})
            EXPECT_EQ(modeOf(file + suffix), 0600u) << suffix;
    }
    ::umask(oldMask);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST(SqliteStore, ANearlyFullDiskKeepsSavingAndAFullOneIsRetried) {
    SmallDisk disk("600k");
    if (!disk.why().empty()) GTEST_SKIP() << disk.why();
    const std::string file = disk.dir().file("save.sqlite");
    SqliteStore store(file);
    for (int i = 0; i < 40; ++i)
        store.setInt("key" + std::to_string(i), i);
    store.commit();
    ASSERT_EQ(store.lastError(), "");
    disk.fillUntil(200 * 1024);
    ASSERT_LE(disk.freeBytes(), 200u * 1024);

    std::uintmax_t largestLog = 0;
    // Steps 1 to 39 repeat saved values (key7 is already 7), so the first real change is step 40,
    // which sets key0 to 40. That leaves 2961 commits with one changed row. At even one 4096-byte
    // page each, a log that only grew would reach about 12 MB, far beyond the 200 KB left.
    for (std::int32_t step = 1; step <= 3000; ++step) {
        store.setInt("key" + std::to_string(step % 40), step);
        store.commit();
        ASSERT_EQ(store.lastError(), "") << "step " << step;
        std::error_code ec;
        // Given an error code, `file_size` returns the largest possible number on failure instead
        // of throwing, so a missing log fails the size limit below rather than passing as empty.
        largestLog = std::max<std::uintmax_t>(largestLog, fs::file_size(file + "-wal", ec));
    }
    EXPECT_LE(largestLog, 192u * 1024) << "the log stays small";

    // Nothing left: a commit that needs room fails, says so, and stays pending.
    disk.fillUntil(0);
    store.setString("big", std::string(200 * 1024, 'b'));
    store.commit();
    EXPECT_NE(store.lastError().find("full"), std::string::npos) << store.lastError();
    EXPECT_EQ(store.pendingCount(), 1u);
    store.commit();
    EXPECT_NE(store.lastError(), "") << "tried again";
    disk.emptyFiller();
    // The 200 KB text was set once, before the failures; this commit must save it from what is
    // still pending.
    store.commit();
    EXPECT_EQ(store.lastError(), "") << "saving works again once there is room";
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(rowType(file, "big"), "text");
}

TEST(SqliteStore, AGoodSaveThatCannotBeWrittenLoadsReadOnlyAndStaysUntouched) {
    enum class Block { Folder, File, FullDisk };
    struct Case {
        const char* name;
        Block block;
        // Zero means the count is not checked, as on the full disk, where the filler lies in the
        // same folder. A read-only folder keeps just the save, because no lock file can be made in
        // it.
        std::size_t filesAfter; // in the folder, when the test can see it
    };
    const Case cases[] = {
        {"read-only folder", Block::Folder, 1},
        {"read-only file", Block::File, 2}, // the lock file beside it
        {"disk full at start", Block::FullDisk, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool root = ::geteuid() == 0;
        // Root ignores permissions: the folder is a tmpfs mounted read-only.
        SmallDisk disk("600k");
        // The full disk needs the tmpfs for any user, the read-only folder only for root. A
        // skipped case goes on to the next one, since `GTEST_SKIP` would end the whole test and
        // lose the cases that can run.
        if ((c.block == Block::FullDisk || (c.block == Block::Folder && root)) && !disk.why().empty()) {
            std::cout << "[  SKIPPED ] " << c.name << ": " << disk.why() << "\n";
            continue;
        }
        TempDir plain;
        const bool onDisk = disk.why().empty() && c.block != Block::File;
        const std::string file = (onDisk ? disk.dir() : plain).file("save.sqlite");
        saveSome(file);
        // Removes the lock file left by the saving store, so that a lock file counted later was
        // made by the start under test.
        fs::remove(file + ".lock");
        const std::string before = readBytes(file);
        const fs::path folder = fs::path(file).parent_path();
        // Declared after the folders, so it is destroyed first and the file is writable again
        // before its folder is cleaned up.
        std::unique_ptr<ReadOnlyFile> roFile;
        switch (c.block) {
        case Block::Folder:
            if (root)
                ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
            else
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec,
                                fs::perm_options::replace);
            break;
        case Block::File:
            roFile = std::make_unique<ReadOnlyFile>(file);
            if (!roFile->why().empty()) {
                std::cout << "[  SKIPPED ] " << c.name << ": " << roFile->why() << "\n";
                continue;
            }
            break;
        case Block::FullDisk:
            disk.fillUntil(0);
            break;
        }
        {
            SqliteStore store(file);
            EXPECT_TRUE(store.readOnly());
            EXPECT_EQ(store.getInt("totalCars", 0), 77) << "the player's game, not a fresh one";
            EXPECT_EQ(store.getString("myMoneyString", ""), "123456789012");
            const std::string told = store.takeNotice();
            EXPECT_NE(told.find("cannot be saved"), std::string::npos) << told;
            EXPECT_NE(told.find("untouched"), std::string::npos) << told;
            store.setInt("totalCars", 78);
            store.commit();
            EXPECT_NE(store.lastError(), "");
            // An unwritable save must not be taken for an unreadable one: nothing is moved away.
            EXPECT_EQ(store.setAsidePath(), "");
        }
        EXPECT_EQ(readBytes(file), before);
        if (c.filesAfter > 0) {
            std::size_t files = 0;
            for ([[maybe_unused]] auto& e : fs::directory_iterator(folder))
                ++files;
            EXPECT_EQ(files, c.filesAfter) << "nothing set aside or made beside it";
        }
        // Gives the owner full access again, without which the temporary folder could not be
        // emptied.
        if (c.block == Block::Folder && !root)
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    }
}

// A start on a disk with no room loads what it can (or starts empty), plays
// unsaved while the disk stays full, and once room frees writes the whole
// game at the next commit and says so: the saved game and the game-services
// store alike.
TEST(SqliteStore, AStartOnAFullDiskSavesTheWholeGameOnceRoomFrees) {
    struct Case {
        const char* name;
        const char* holds;
        bool savedBefore;        // the file holds a game from an earlier start
        // 16 KB still lets a small file be created, yet the test expects such a start to count as
        // having no room, just like 0.
        std::uint64_t left;      // bytes left on the disk at start
        const char* toldAtStart; // in the first message
        const char* toldOnceSaved;
    };
    const Case cases[] = {
        {"a saved game, no room", "saved game", true, 0, "the game saves again as soon as the disk has room",
         "Your game is saved again"},
        {"a saved game, 16 KB left", "saved game", true, 16 * 1024,
         "the game saves again as soon as the disk has room", "Your game is saved again"},
        {"a new game, no room", "saved game", false, 0, "the game is saved as soon as the disk has room",
         "Your game is saved again"},
        {"the game-services store, no room", "game-services store (services.sqlite)", true, 0,
         "its file is untouched until the disk has room",
         "The game-services store (services.sqlite) is saved again"},
        {"a new game-services store, no room", "game-services store (services.sqlite)", false, 0,
         "It starts empty and is saved as soon as the disk has room",
         "The game-services store (services.sqlite) is saved again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallDisk disk("600k");
        if (!disk.why().empty()) GTEST_SKIP() << disk.why();
        const std::string file = disk.dir().file("store.sqlite");
        if (c.savedBefore) {
            SqliteStore before(file, c.holds);
            before.setInt("totalCars", 77);
            before.setString("myMoneyString", "123456789012");
            before.commit();
            ASSERT_EQ(before.lastError(), "");
        }
        disk.fillUntil(c.left);
        ASSERT_LE(disk.freeBytes(), c.left);
        const std::string fileBefore = readBytes(file);
        {
            SqliteStore store(file, c.holds);
            EXPECT_FALSE(store.persistent());
            const std::string told = store.takeNotice();
            EXPECT_NE(told.find(c.toldAtStart), std::string::npos) << told;
            EXPECT_EQ(store.getInt("totalCars", 0), c.savedBefore ? 77 : 0);
            // These changes fail to save at first. `myStationUp` then moves from 3 to 4 before the
            // disk has room, so the file must end up with the latest value, 4, and with the 78
            // that is not set a second time.
            store.setInt("totalCars", 78);
            store.setInt("myStationUp", 3);
            store.commit();
            EXPECT_NE(store.lastError(), "") << "still no room";
            EXPECT_EQ(readBytes(file), fileBefore) << "nothing written while the disk is full";

            disk.emptyFiller();
            store.setInt("myStationUp", 4);
            store.commit();
            EXPECT_EQ(store.lastError(), "") << "saving works once there is room";
            EXPECT_TRUE(store.persistent());
            const std::string again = store.takeNotice();
            EXPECT_NE(again.find(c.toldOnceSaved), std::string::npos) << again;
            EXPECT_EQ(store.takeNotice(), "") << "told once";
        }
        SqliteStore reopened(file, c.holds);
        EXPECT_TRUE(reopened.persistent());
        EXPECT_EQ(reopened.notice(), "");
        EXPECT_EQ(reopened.getInt("totalCars", 0), 78);
        EXPECT_EQ(reopened.getInt("myStationUp", 0), 4);
        // `myMoneyString` was never set on the store that started on the full disk, so it can be
        // here only if the earlier game survived the late save.
        EXPECT_EQ(reopened.getString("myMoneyString", ""), c.savedBefore ? "123456789012" : "")
            << "what was loaded read-only is written too";
    }
}

// Two stores on one lock: the saved game and its game-services store open
// for writing in the copy that took it, read-only in any other, whichever
// store that other opens first.
TEST(SqliteStore, TwoStoresShareOneLock) {
    TempDir dir;
    const std::string save = dir.file("save.sqlite"), services = dir.file("services.sqlite");
    // One lock object, named after the saved game, is handed to both stores. Each then takes its
    // right to write from that object instead of locking a file of its own.
    auto lock = StoreLock::take(save + ".lock");
    ASSERT_TRUE(lock->held());
    SqliteStore first(save, "saved game", lock);
    SqliteStore firstServices(services, "game-services store (services.sqlite)", lock);
    EXPECT_TRUE(first.persistent());
    EXPECT_TRUE(firstServices.persistent());
    EXPECT_FALSE(fs::exists(services + ".lock")) << "no lock of its own";

    // A refused lock is still a usable object: it is not held, and `inUse()` tells that another
    // holder exists. The stores below need that to give the right reason.
    auto other = StoreLock::take(save + ".lock");
    EXPECT_FALSE(other->held());
    EXPECT_TRUE(other->inUse());
    // Opened in the reverse order of the first copy. The services file has no lock file, so this
    // store is kept from writing only by the shared lock.
    SqliteStore secondServices(services, "game-services store (services.sqlite)", other);
    SqliteStore second(save, "saved game", other);
    EXPECT_FALSE(secondServices.persistent());
    EXPECT_FALSE(second.persistent());
    EXPECT_NE(secondServices.notice().find("open in another copy"), std::string::npos)
        << secondServices.notice();
    EXPECT_NE(second.notice().find("open in another copy"), std::string::npos) << second.notice();
}

TEST(StorePath, FollowsXdgDataHomeThenHome) {
    struct Case {
        // Null stands for an unset variable. An empty or relative value must act as if it were
        // unset, so three of the four cases give the same path under HOME.
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/roadside/save.sqlite"},
        {nullptr, "/home/p", "/home/p/.local/share/roadside/save.sqlite"},
        {"", "/home/p", "/home/p/.local/share/roadside/save.sqlite"},
        {"relative/dir", "/home/p", "/home/p/.local/share/roadside/save.sqlite"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings at once, because the pointers from `getenv` may no longer be valid after
    // the `setenv` calls in the loop.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(defaultStorePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment is shared by the whole test process. The old pointer is used only to tell
    // "was unset" from "was set"; the value itself comes from the copy.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
} // namespace roadside
