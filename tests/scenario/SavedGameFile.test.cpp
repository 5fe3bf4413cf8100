// The saved game through the real game binary and a real SQLite file: a
// purchase right before each way the game ends, two copies of the game on
// one save, and damaged values in it.
#include "backends/sqlite/SqliteStore.h"
#include "support/ProtocolProcess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace roadside {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each case gets a directory of its own, so the copies set aside by one run cannot be counted in
// another.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "roadside-savefile-XXXXXX").string();
        // mkdtemp fills in the X characters in the string's own buffer, so the template has to be
        // a modifiable string.
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // With an error code remove_all reports a failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// One row of the file as another program reads it: its SQLite type and text.
struct Row {
    // The type is SQLite's name such as "integer" or "text", or "missing" when no row could be
    // read.
    std::string type, text;
};
// Reads through plain SQLite and not through SqliteStore, so the checks do not lean on the code
// under test. The file is opened read-only because a game may still be using it.
Row readRow(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    Row row{"missing", ""};
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT typeof(value), CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1,
                               &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                row.type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                auto* t = sqlite3_column_text(st, 1);
                // A NULL value comes back as a null pointer and is turned into an empty text.
                row.text = t ? reinterpret_cast<const char*>(t) : "";
            }
        }
        // The statement goes before the connection, which will not close while one is open.
        // Finalizing a null statement, as after a failed prepare, does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return row;
}

std::vector<fs::path> keptCopies(const TempDir& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.path)) {
        std::string name = e.path().filename().string();
        // SQLite's -wal and -shm side files can lie beside a copy under the same beginning; they
        // are left out so that one copy counts as one.
        if (name.rfind("save.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

json ok(test::ProtocolProcess& p, const json& request) {
    json r = p.send(request.dump());
    // A reply without an "ok" field counts as a failure too, and the message shows both the
    // request and the reply.
    EXPECT_EQ(r.value("ok", false), true) << request.dump() << " -> " << r.dump();
    return r;
}

// Buys the second station level (price 100000) with an event that runs one
// frame: the fixed steps of that frame come before the press, so the
// purchase and its price wait in memory for the next fixed step.
void buyStationLevel(test::ProtocolProcess& p) {
    // A round sum that makes the price visible in the file: 1000000000 less 100000 leaves
    // 999900000.
    ok(p, {{"op", "set"}, {"object", "PriceUI"}, {"field", "myMoney"}, {"value", 1'000'000'000}});
    ok(p, {{"op", "event"}, {"object", "ShopPanel/TabCenter"}, {"event", "enter"}});
    ok(p, {{"op", "frames"}, {"n", 2}});
    ok(p, {{"op", "event"}, {"component", "buyStationUp"}, {"event", "press"}});
    // ASSERT can only be used in a function that returns void, and on failure it leaves this
    // helper, not the calling test.
    ASSERT_EQ(ok(p, {{"op", "get"}, {"object", "PriceUI"}, {"field", "myStationUp"}})["value"], 2);
}

TEST(SavedGameFile, APurchaseRightBeforeTheGameEndsIsSavedWithItsPrice) {
    enum class End { Quit, EndOfInput, Signal };
    struct Case {
        const char* name;
        End end;
        int signal;
        bool fixedStepFirst; // a fixed step runs between the purchase and the end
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
        // Without this the purchase would still be only in memory, and the kill would lose it.
        // 0.05 s is enough for a fixed step to commit it.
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
        // The game catches SIGTERM and SIGINT and ends with 0. A process ended by SIGKILL is
        // reported as 128 + 9 = 137.
        EXPECT_EQ(code, c.exitCode) << p.stderrText();
        // A killed process has no chance to fold the log back, so its -wal file may remain; SQLite
        // reads the committed rows from it all the same.
        if (c.exitCode == 0) {
            EXPECT_FALSE(fs::exists(file + "-wal")) << "a clean end folds the log back";
        }
        EXPECT_EQ(readRow(file, "myStationUp").text, "2");
        EXPECT_EQ(readRow(file, "myMoneyString").text, "999900000") << "the price is paid in the same save";

        // Opened only after the process has ended, since a running game would still own the save.
        // The empty notice means that the store found nothing to report.
        SqliteStore reopened(file);
        EXPECT_EQ(reopened.notice(), "");
        EXPECT_EQ(reopened.getInt("myStationUp", 0), 2);
    }
}

TEST(SavedGameFile, ASecondCopyOfTheGameShowsTheSaveButNeverWritesIt) {
    TempDir dir;
    const std::string file = dir.file("save.sqlite");
    test::ProtocolProcess first({"--store", file});
    buyStationLevel(first);
    // Lets the first copy commit its purchase, because the second can see only what is in the
    // file.
    ok(first, {{"op", "seconds"}, {"s", 0.1}});

    test::ProtocolProcess second({"--store", file});
    EXPECT_EQ(ok(second, {{"op", "get"}, {"object", "PriceUI"}, {"field", "myStationUp"}})["value"], 2)
        << "the second copy shows the saved game";
    ok(second, {{"op", "set"}, {"object", "PriceUI"}, {"field", "myMoney"}, {"value", 7}});
    ok(second, {{"op", "set"}, {"object", "PriceUI"}, {"field", "totalCars"}, {"value", 5555}});
    // Half a second gives the second copy many chances to save, and finish adds the save at the
    // end; neither may reach the file.
    ok(second, {{"op", "seconds"}, {"s", 0.5}});
    EXPECT_EQ(second.finish(), 0);
    EXPECT_NE(second.stderrText().find("open in another copy of the game"), std::string::npos)
        << second.stderrText();
    EXPECT_EQ(readRow(file, "totalCars").text, "0") << "nothing of the second copy reaches the file";

    // The first copy plays on and saves as before.
    ok(first, {{"op", "set"}, {"object", "PriceUI"}, {"field", "totalCars"}, {"value", 12}});
    ok(first, {{"op", "seconds"}, {"s", 0.1}});
    // Shows that the first copy still owns the save after the second has come and gone.
    EXPECT_EQ(readRow(file, "totalCars").text, "12");
    EXPECT_EQ(readRow(file, "myMoneyString").text, "999900000");
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(first.stderrText().find("another copy"), std::string::npos) << first.stderrText();

    // Once it has closed, the next copy owns the save.
    test::ProtocolProcess third({"--store", file});
    // The same kind of change that was dropped for the second copy must be written now that nobody
    // else holds the save.
    ok(third, {{"op", "set"}, {"object", "PriceUI"}, {"field", "totalCars"}, {"value", 13}});
    ok(third, {{"op", "frames"}, {"n", 1}});
    EXPECT_EQ(third.finish(), 0);
    EXPECT_EQ(readRow(file, "totalCars").text, "13");
    EXPECT_EQ(third.stderrText(), "");
}

TEST(SavedGameFile, ADamagedMoneyTextIsKeptInACopyTheRestLoadsAndThePlayerIsToldOnce) {
    struct Case {
        const char* name;
        std::string money;
    };
    // Each text fails as a saved amount in its own way. "+42" is refused although many number
    // parsers accept it, and the last value is 2 to the power of 63, one more than a signed 64-bit
    // integer can hold.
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
            // The store first writes a valid save, so the file has the tables the game expects and
            // only the money is damaged afterwards. The block closes it before plain SQLite opens
            // the file.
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
        // The length is passed and the text is not copied; c.money outlives the statement, as
        // SQLITE_STATIC requires.
        sqlite3_bind_text(st, 1, c.money.data(), static_cast<int>(c.money.size()), SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);

        test::ProtocolProcess p({"--store", file});
        // Only the damaged value falls back to 0; the cars and the station level beside it load as
        // saved.
        EXPECT_EQ(ok(p, {{"op", "get"}, {"object", "PriceUI"}, {"field", "myMoney"}})["value"], 0);
        EXPECT_EQ(ok(p, {{"op", "get"}, {"object", "PriceUI"}, {"field", "totalCars"}})["value"], 77);
        EXPECT_EQ(ok(p, {{"op", "get"}, {"object", "PriceUI"}, {"field", "myStationUp"}})["value"], 3);
        // Gives the game time to save, so that the file holds the valid 0 checked below.
        ok(p, {{"op", "seconds"}, {"s", 0.1}});
        EXPECT_EQ(p.finish(), 0);
        const std::string told = p.stderrText();
        EXPECT_NE(told.find("damaged: your money"), std::string::npos) << told;

        auto copies = keptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        // The message must name the very file found in the directory, so the player can find the
        // copy.
        EXPECT_NE(told.find("kept as " + copies[0].string()), std::string::npos) << told;
        Row kept = readRow(copies[0].string(), "myMoneyString");
        EXPECT_EQ(kept.type, "text");
        // A plain comparison in EXPECT_TRUE, so that a failure does not print ten million digits.
        EXPECT_TRUE(kept.text == c.money) << "the copy holds the money text as it was";
        EXPECT_EQ(readRow(copies[0].string(), "totalCars").text, "77");
        EXPECT_EQ(readRow(file, "myMoneyString").text, "0") << "the game goes on from a valid value";

        // The file now holds a valid 0, so the second start has nothing to report and makes no
        // further copy.
        test::ProtocolProcess again({"--store", file});
        EXPECT_EQ(ok(again, {{"op", "get"}, {"object", "PriceUI"}, {"field", "totalCars"}})["value"], 77);
        EXPECT_EQ(again.finish(), 0);
        EXPECT_EQ(again.stderrText(), "") << "told once";
        EXPECT_EQ(keptCopies(dir).size(), 1u);
    }
}

} // namespace
} // namespace roadside
