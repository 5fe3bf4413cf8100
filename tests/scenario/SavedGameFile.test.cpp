// The saved game through the real game binary and a real SQLite file: a
// purchase right before each way the game ends, two copies of the game on
// one save, and damaged values in it.
#include "backends/sqlite/SqliteStore.h"
#include "support/ProtocolProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace roadside {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the game as a separate process on a SQLite file in a fresh temporary directory, drives it
// with JSON requests, and checks what is left on disk. A typical test prepares the file, starts a
// process with --store, sends requests through ok, ends the process, and then reads exit code,
// standard error and rows. Rows are read over a separate SQLite connection, so those checks do not
// rest on the store under test. The directory must be declared before the processes and stores
// that use it: destruction runs in reverse, so they are gone before it is deleted.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "roadside-savefile-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer. The name it makes is unique, which keeps tests running at the same time apart.
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing, which would end the
        // program from inside a destructor.
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// One row of the file as another program reads it: its SQLite type and text.
struct Row {
    std::string type, text;
};
// Opens the file read-only, so looking for a save does not create one. Without a file, table or
// row the result stays type missing with empty text, which atoi turns into 0 for the test that
// polls.
Row readRow(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    Row row{"missing", ""};
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The cast gives integers and strings alike as text, so one comparison fits both, while
        // typeof keeps the storage class.
        if (sqlite3_prepare_v2(db, "SELECT typeof(value), CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1,
                               &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                row.type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                auto* t = sqlite3_column_text(st, 1);
                row.text = t ? reinterpret_cast<const char*>(t) : "";
            }
        }
        // The statement goes before the connection, because sqlite3_close refuses to close while
        // one is still open. Finalizing the null left by a failed prepare does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return row;
}

// Finds the copies set aside by their name prefix. The -wal and -shm files SQLite may put beside a
// copy are skipped, so each copy counts once.
std::vector<fs::path> keptCopies(const TempDir& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.path)) {
        std::string name = e.path().filename().string();
        if (name.rfind("save.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Sends one request and fails the test without stopping it when the reply is not ok; a reply that
// lacks the field counts as not ok. The reply is returned either way.
json ok(test::ProtocolProcess& p, const json& request) {
    json r = p.send(request.dump());
    EXPECT_EQ(r.value("ok", false), true) << request.dump() << " -> " << r.dump();
    return r;
}

// Buys the second station level (price 100000) with an event that runs one
// frame: the fixed steps of that frame come before the press, so the
// purchase and its price wait in memory for the next fixed step.
void buyStationLevel(test::ProtocolProcess& p) {
    ok(p, {{"op", "set"}, {"object", "PriceUI"}, {"field", "myMoney"}, {"value", 1'000'000'000}});
    ok(p, {{"op", "event"}, {"object", "ShopPanel/TabCenter"}, {"event", "enter"}});
    ok(p, {{"op", "frames"}, {"n", 2}});
    ok(p, {{"op", "event"}, {"component", "buyStationUp"}, {"event", "press"}});
    // A failed ASSERT leaves only this helper, and the calling test goes on. The price takes the
    // money from 1,000,000,000 to 999,900,000, the amount the tests look for later.
    ASSERT_EQ(ok(p, {{"op", "get"}, {"object", "PriceUI"}, {"field", "myStationUp"}})["value"], 2);
}

TEST(SavedGameFile, APurchaseRightBeforeTheGameEndsIsSavedWithItsPrice) {
    enum class End { Quit, EndOfInput, Signal };
    struct Case {
        const char* name;
        End end;
        int signal;
        bool fixedStepFirst; // a fixed step runs between the purchase and the end
        // A signal that kills the process is reported as 128 plus its number, so SIGKILL, 9, gives
        // 137. The log check below is made for exit code 0 alone.
        int exitCode;
    };
    const Case cases[] = {
        {"quit", End::Quit, 0, false, 0},
        {"end of input", End::EndOfInput, 0, false, 0},
        {"SIGTERM", End::Signal, SIGTERM, false, 0},
        {"SIGINT", End::Signal, SIGINT, false, 0},
        // A kill cannot be answered: what the last fixed step committed stays.
        {"kill -9 after a fixed step", End::Signal, SIGKILL, true, 128 + SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("save.sqlite");
        test::ProtocolProcess p({"--store", file});
        buyStationLevel(p);
        // A kill leaves no time to save, so the purchase has to be committed before it; 0.05 s
        // spans two fixed steps of 0.02 s.
        if (c.fixedStepFirst) ok(p, {{"op", "seconds"}, {"s", 0.05}});
        int code = -1;
        switch (c.end) {
        case End::Quit:
            ok(p, {{"op", "quit"}});
            code = p.finish();
            break;
        case End::EndOfInput:
            code = p.finish();
            break;
        case End::Signal:
            code = p.endWith(c.signal);
            break;
        }
        EXPECT_EQ(code, c.exitCode) << p.stderrText();
        if (c.exitCode == 0) {
            EXPECT_FALSE(fs::exists(file + "-wal")) << "a clean end folds the log back";
        }
        EXPECT_EQ(readRow(file, "myStationUp").text, "2");
        EXPECT_EQ(readRow(file, "myMoneyString").text, "999900000") << "the price is paid in the same save";

        SqliteStore reopened(file);
        EXPECT_EQ(reopened.notice(), "");
        EXPECT_EQ(reopened.getInt("myStationUp", 0), 2);
    }
}

// Three processes share one file: the second starts while the first still runs, and the third
// after both have ended. Ownership therefore has to follow the running process and must not stick
// to the file.
TEST(SavedGameFile, ASecondCopyOfTheGameShowsTheSaveButNeverWritesIt) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    test::ProtocolProcess first({"--store", file});
    buyStationLevel(first);
    ok(first, {{"op", "seconds"}, {"s", 0.1}});

    test::ProtocolProcess second({"--store", file});
    EXPECT_EQ(ok(second, {{"op", "get"}, {"object", "PriceUI"}, {"field", "myStationUp"}})["value"], 2)
        << "the second copy shows the saved game";
    ok(second, {{"op", "set"}, {"object", "PriceUI"}, {"field", "myMoney"}, {"value", 7}});
    ok(second, {{"op", "set"}, {"object", "PriceUI"}, {"field", "totalCars"}, {"value", 5555}});
    ok(second, {{"op", "seconds"}, {"s", 0.5}});
    EXPECT_EQ(second.finish(), 0);
    EXPECT_NE(second.stderrText().find("open in another copy of the game"), std::string::npos)
        << second.stderrText();
    // The 0 is what the first copy saved itself; 5555 here would mean that the second had written.
    EXPECT_EQ(readRow(file, "totalCars").text, "0") << "nothing of the second copy reaches the file";

    // The first copy plays on and saves as before.
    ok(first, {{"op", "set"}, {"object", "PriceUI"}, {"field", "totalCars"}, {"value", 12}});
    ok(first, {{"op", "seconds"}, {"s", 0.1}});
    EXPECT_EQ(readRow(file, "totalCars").text, "12");
    EXPECT_EQ(readRow(file, "myMoneyString").text, "999900000");
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(first.stderrText().find("another copy"), std::string::npos) << first.stderrText();

    // Once it has closed, the next copy owns the save.
    test::ProtocolProcess third({"--store", file});
    ok(third, {{"op", "set"}, {"object", "PriceUI"}, {"field", "totalCars"}, {"value", 13}});
    ok(third, {{"op", "frames"}, {"n", 1}});
    EXPECT_EQ(third.finish(), 0);
    EXPECT_EQ(readRow(file, "totalCars").text, "13");
    EXPECT_EQ(third.stderrText(), "");
}

// Each case writes a valid save, damages only the money row, and starts the game twice. The first
// start must fall back to 0 for the money, keep the other rows and put a copy aside; the second
// must find nothing left to report.
TEST(SavedGameFile, ADamagedMoneyTextIsKeptInACopyTheRestLoadsAndThePlayerIsToldOnce) {
    struct Case {
        const char* name;
        std::string money;
    };
    // None of these is a plain decimal number that fits a signed 64-bit integer: the last is one
    // more than the largest, 9223372036854775807.
    const Case cases[] = {
        {"letters", "abc"},
        {"a plus sign", "+42"},
        {"ten million digits", std::string(10'000'000, '7')},
        {"beyond 64 bits", "9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("save.sqlite");
        {
            SqliteStore store(file);
            store.setInt("totalCars", 77);
            store.setInt("myStationUp", 3);
            store.setString("myMoneyString", "500");
            store.commit();
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?1 WHERE key = 'myMoneyString'", -1, &st,
                                     nullptr),
                  SQLITE_OK);
        // SQLITE_STATIC makes SQLite use the buffer without copying it, which holds because
        // c.money outlives the statement.
        sqlite3_bind_text(st, 1, c.money.data(), static_cast<int>(c.money.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);

        test::ProtocolProcess p({"--store", file});
        EXPECT_EQ(ok(p, {{"op", "get"}, {"object", "PriceUI"}, {"field", "myMoney"}})["value"], 0);
        EXPECT_EQ(ok(p, {{"op", "get"}, {"object", "PriceUI"}, {"field", "totalCars"}})["value"], 77);
        EXPECT_EQ(ok(p, {{"op", "get"}, {"object", "PriceUI"}, {"field", "myStationUp"}})["value"], 3);
        ok(p, {{"op", "seconds"}, {"s", 0.1}});
        EXPECT_EQ(p.finish(), 0);
        const std::string told = p.stderrText();
        EXPECT_NE(told.find("damaged: your money"), std::string::npos) << told;

        auto copies = keptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(told.find("kept as " + copies[0].string()), std::string::npos) << told;
        Row kept = readRow(copies[0].string(), "myMoneyString");
        EXPECT_EQ(kept.type, "text");
        // Compared as a plain bool, since EXPECT_EQ would print both texts on failure, up to ten
        // million digits each.
        EXPECT_TRUE(kept.text == c.money) << "the copy holds the money text as it was";
        EXPECT_EQ(readRow(copies[0].string(), "totalCars").text, "77");
        EXPECT_EQ(readRow(file, "myMoneyString").text, "0") << "the game goes on from a valid value";

        test::ProtocolProcess again({"--store", file});
        EXPECT_EQ(ok(again, {{"op", "get"}, {"object", "PriceUI"}, {"field", "totalCars"}})["value"], 77);
        EXPECT_EQ(again.finish(), 0);
        EXPECT_EQ(again.stderrText(), "") << "told once";
        EXPECT_EQ(keptCopies(dir).size(), 1u);
    }
}

// The lines of a `log` reply.
std::vector<std::string> logLines(test::ProtocolProcess& p) {
    // A message is expected in one reply only: the test of the stores' messages asks twice and
    // wants the second reply without it. Callers that need the lines again have to keep them.
    json r = ok(p, {{"op", "log"}});
    return r.value("lines", std::vector<std::string>{});
}

bool anyHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Whether a copy says that it only reads its saved game, and its game-services store.
struct InUse {
    // Both false means that this copy writes both stores; one true and one false is the split that
    // must not happen.
    bool saved = false, services = false;
};
InUse inUse(const std::vector<std::string>& lines) {
    InUse out;
    // Both warnings share the phrase about another copy, so a line that also names the services
    // store sets services, and one without that name sets saved.
    for (const auto& l : lines)
        if (l.find("open in another copy of the game") != std::string::npos)
            (l.find("game-services store (save.sqlite.services)") != std::string::npos ? out.services
                                                                                       : out.saved) = true;
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// Copies of the game started at the same moment on one save: exactly one
// writes both the saved game and its game-services store, every other one
// reads both; none holds one store of each.
TEST(SavedGameFile, TwentyCopiesStartedAtOnceNeverSplitTheStores) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing save" : "a new save");
        TempDir dir;
        const std::string file = dir.file("save.sqlite");
        if (existing) {
            test::ProtocolProcess p({"--store", file});
            ok(p, {{"op", "set"}, {"object", "PriceUI"}, {"field", "totalCars"}, {"value", 9}});
            ok(p, {{"op", "frames"}, {"n", 2}});
            ASSERT_EQ(p.finish(), 0);
        }
        std::vector<std::unique_ptr<test::ProtocolProcess>> copies;
        for (int i = 0; i < 20; ++i)
            copies.push_back(
                std::make_unique<test::ProtocolProcess>(std::vector<std::string>{"--store", file}));
        int writers = 0;
        // No copy is ended while others are still being asked. The owner has to stay alive, or a
        // copy starting late could take the save over and be counted as a second writer.
        for (auto& copy : copies) {
            const auto lines = logLines(*copy);
            const InUse read = inUse(lines);
            EXPECT_EQ(read.saved, read.services) << "one store each:\n" << joined(lines);
            if (!read.saved && !read.services) ++writers;
        }
        EXPECT_EQ(writers, 1);
        for (auto& copy : copies)
            EXPECT_EQ(copy->finish(), 0);
    }
}

// The stores' messages reach the `log` reply as well as standard error
// (once there): a tool driving the game sees what the player would.
TEST(SavedGameFile, TheStoresMessagesAreInTheLogReply) {
    enum class Spoil { SavedGameFile, ServicesFile, MoneyValue };
    struct Case {
        const char* name;
        Spoil spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"an unreadable saved game", Spoil::SavedGameFile, "The saved game could not be read"},
        {"an unreadable game-services store", Spoil::ServicesFile,
         "The game-services store (save.sqlite.services) could not be read"},
        {"a damaged money text", Spoil::MoneyValue, "Part of your saved game was damaged: your money"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("save.sqlite");
        {
            SqliteStore store(file);
            // The damaged value is an ordinary string to the store and matters only when the game
            // reads it as money, so this case needs no spoilt file.
            store.setString("myMoneyString", c.spoil == Spoil::MoneyValue ? "abc" : "500");
            store.commit();
        }
        if (c.spoil != Spoil::MoneyValue) {
            const std::string spoilt = c.spoil == Spoil::SavedGameFile ? file : file + ".services";
            fs::remove(spoilt + "-wal");
            std::FILE* f = std::fopen(spoilt.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("not a database", f);
            std::fclose(f);
        }
        test::ProtocolProcess p({"--store", file});
        ok(p, {{"op", "frames"}, {"n", 2}});
        const auto lines = logLines(p);
        EXPECT_TRUE(anyHas(lines, c.logged)) << joined(lines);
        EXPECT_FALSE(anyHas(logLines(p), c.logged)) << "each message once";
        EXPECT_EQ(p.finish(), 0);
        const std::string err = p.stderrText();
        const auto first = err.find(c.logged);
        EXPECT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(c.logged, first + 1), std::string::npos) << "written once to standard error:\n"
                                                                    << err;
    }
}

// SIGTERM or SIGINT during an op of ten million frames ends it where it got
// (the reply says so), saves that moment and exits 0, as between ops.
TEST(SavedGameFile, AStopSignalEndsALongOpAndSavesWhereItGot) {
    const struct {
        const char* name;
        int signal;
        json op;
    } cases[] = {
        {"SIGTERM during frames", SIGTERM, {{"op", "frames"}, {"n", 10'000'000}}},
        {"SIGINT during seconds", SIGINT, {{"op", "seconds"}, {"s", 150'000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("save.sqlite");
        test::ProtocolProcess p({"--store", file});
        ok(p, {{"op", "set"}, {"object", "PriceUI"}, {"field", "totalCars"}, {"value", 1234}});
        // The reply comes only when the op ends, so the request is written without waiting for it
        // and the test goes on while the op runs.
        p.write(c.op.dump());
        // The op runs once its first fixed step has saved the value set above.
        for (int polls = 0; std::atoi(readRow(file, "totalCars").text.c_str()) < 1234; ++polls) {
            // At 100 microseconds a poll, 600,000 polls give the op at least 60 seconds to start.
            ASSERT_LT(polls, 600'000) << "the op never started";
            ::usleep(100);
        }
        EXPECT_EQ(p.endWith(c.signal), 0) << p.stderrText();
        json reply = json::parse(p.rest(), nullptr, false);
        // The defaults in these checks are failing values: a reply without ok reads as true and
        // one without frame as 10,000,000, so an incomplete reply cannot pass.
        EXPECT_EQ(reply.value("ok", true), false) << p.rest();
        EXPECT_EQ(reply.value("error", "").rfind("stopped by a signal after ", 0), 0u) << p.rest();
        EXPECT_LT(reply.value("frame", 10'000'000LL), 9'000'000LL) << p.rest();
        EXPECT_FALSE(fs::exists(file + "-wal")) << "a clean end folds the log back";
        // At least 1234, since cars may have been added while the op ran.
        EXPECT_GE(std::atoi(readRow(file, "totalCars").text.c_str()), 1234);
        EXPECT_NE(p.stderrText().find("stopped by a signal"), std::string::npos) << p.stderrText();
    }
}

} // namespace
} // namespace roadside
