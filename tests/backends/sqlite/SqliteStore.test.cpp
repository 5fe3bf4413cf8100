#include "backends/sqlite/SqliteStore.h"
#include "backends/posix/StorePath.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace roadside {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "roadside-store-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void execRaw(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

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
        SqliteStore store(file);
        EXPECT_EQ(store.notice(), "");
        EXPECT_TRUE(store.persistent());
        for (auto& [key, value] : table)
            std::visit(
                [&, &k = key](auto& v) {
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
        store.setInt("pending at close", 5);
        EXPECT_EQ(store.lastError(), "");
    }
    SqliteStore store(file);
    EXPECT_EQ(store.notice(), "");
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
    EXPECT_EQ(store.rowsWritten(), 40);

    // Another program changes k5 behind the store's back; a commit that
    // rewrote unchanged rows would put the store's copy back.
    execRaw(file, "UPDATE prefs SET value = 999 WHERE key = 'k5'");
    for (int i = 0; i < 40; ++i)
        store.setInt("k" + std::to_string(i), i == 1 ? 100 : i);
    store.setInt("k2", 200);
    store.setInt("k2", 2); // back to the committed value before the commit
    EXPECT_EQ(store.pendingCount(), 1u);
    store.commit();
    EXPECT_EQ(store.rowsWritten(), 41);
    store.commit();
    EXPECT_EQ(store.rowsWritten(), 41) << "a commit with nothing changed writes nothing";

    SqliteStore reopened(file);
    EXPECT_EQ(reopened.getInt("k5", 0), 999);
    EXPECT_EQ(reopened.getInt("k1", 0), 100);
    EXPECT_EQ(reopened.getInt("k2", 0), 2);
}

TEST(SqliteStore, UnreadableFileIsSetAsideAndANewGameStarts) {
    struct Case {
        const char* name;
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
                 SqliteStore s(f);
                 for (int i = 0; i < 200; ++i)
                     s.setString("key" + std::to_string(i), std::string(50, 'x'));
                 s.commit();
             }
             std::string bytes = readBytes(f);
             ASSERT_GT(bytes.size(), 8192u);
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
        const bool wasFile = fs::is_regular_file(file);
        const std::string before = wasFile ? readBytes(file) : "";

        // Twice in the same second: the second old file must not replace the first.
        for (int round = 1; round <= 2; ++round) {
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
            EXPECT_EQ(store.setAsidePath().rfind(file + ".corrupt-", 0), 0u) << store.setAsidePath();
            if (wasFile) {
                EXPECT_EQ(readBytes(store.setAsidePath()), before);
            }
            EXPECT_EQ(store.peek("key1"), std::nullopt) << "a new game starts";
            EXPECT_EQ(asideFiles(dir).size(), static_cast<std::size_t>(round));
            store.setInt("priceGas", 3);
            store.commit();
            EXPECT_EQ(store.lastError(), "");
        }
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
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("a", 2);
    store.commit();
    EXPECT_NE(store.lastError(), "");
    EXPECT_EQ(store.pendingCount(), 1u);
    EXPECT_EQ(store.getInt("a", 0), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.commit();
    EXPECT_EQ(store.lastError(), "");
    EXPECT_EQ(store.pendingCount(), 0u);
    EXPECT_EQ(SqliteStore(file).getInt("a", 0), 2);
}

TEST(SqliteStore, WithoutAPlaceToSaveTheGameRunsUnsavedAndSaysSo) {
    for (const std::string& path : {std::string(), std::string("/proc/roadside-no-such/save.sqlite")}) {
        SCOPED_TRACE(path);
        SqliteStore store(path);
        EXPECT_FALSE(store.persistent());
        EXPECT_NE(store.notice().find("cannot be saved"), std::string::npos) << store.notice();
        store.setInt("a", 4);
        store.commit();
        EXPECT_NE(store.lastError(), "");
        EXPECT_EQ(store.getInt("a", 0), 4);
        EXPECT_EQ(store.pendingCount(), 1u);
    }
}

TEST(SqliteStore, ProcessKilledWhileCommittingKeepsItsLastCommit) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        SqliteStore store(file);
        for (std::int32_t i = 1;; ++i) {
            // Three keys per commit: after the kill they must agree.
            store.setInt("a", i);
            store.setInt("b", i);
            store.setString("c", std::to_string(i));
            store.commit();
            if (!store.lastError().empty()) _exit(3);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    close(fds[1]);
    std::int32_t last = 0, got = 0;
    while (last < 300 && read(fds[0], &got, sizeof got) == sizeof got)
        last = got;
    ASSERT_EQ(last, 300) << "the child stopped early";
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    while (read(fds[0], &got, sizeof got) == sizeof got)
        last = got;
    close(fds[0]);

    SqliteStore store(file);
    EXPECT_EQ(store.notice(), "");
    std::int32_t a = store.getInt("a", -1);
    EXPECT_GE(a, last);
    EXPECT_LE(a, last + 1) << "at most the commit in flight when it was killed";
    EXPECT_EQ(store.getInt("b", -1), a);
    EXPECT_EQ(store.getString("c", ""), std::to_string(a));
}

TEST(StorePath, FollowsXdgDataHomeThenHome) {
    struct Case {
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
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(defaultStorePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
} // namespace roadside
