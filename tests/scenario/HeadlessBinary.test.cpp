// The game binary in --headless mode, driven through pipes as a tool would.
#include "backends/sqlite/SqliteStore.h"
#include "support/ProtocolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace roadside;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Declared before the processes in each test that uses it, so it is destroyed after them and the
// directory outlives the game that has files open there.
struct TempDir {
    fs::path path;
    TempDir() {
        // A writable array and not a string literal, because mkdtemp replaces the X characters in
        // place.
        char t[] = "/tmp/roadside-headless-XXXXXX";
        path = ::mkdtemp(t);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to a game process.
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};

} // namespace

TEST(HeadlessBinary, AnswersEachLineInOrderOnStandardOutputAndQuitsCleanly) {
    test::ProtocolProcess p({"--seed", "5"});
    // Thirty frames at the default 60 a second make exactly 0.5 s of game time.
    EXPECT_EQ(p.send(R"({"op":"frames","n":30})"), json::parse(R"({"ok":true,"time":0.5,"frame":30})"));
    json cam = p.send(R"({"op":"object","object":"Main Camera"})");
    EXPECT_EQ(cam["exists"], true) << "the game's first scene is loaded";
    // A line that is not JSON and an unknown op are each answered with a failure and leave the
    // process running; the requests after them still get their own replies.
    EXPECT_EQ(p.send("not json")["ok"], false);
    EXPECT_EQ(p.send(R"({"op":"fly"})")["ok"], false);
    EXPECT_EQ(p.send(R"({"op":"log"})")["ok"], true);
    EXPECT_EQ(p.send(R"({"op":"quit"})"), json::parse(R"({"ok":true})"));
    EXPECT_EQ(p.finish(), 0);
    EXPECT_EQ(p.rest(), "") << "nothing after the reply to quit";
}

TEST(HeadlessBinary, EndOfInputExitsZeroAndTheOptionsReachTheGame) {
    test::ProtocolProcess p({"--fps", "50", "--screen", "540x960", "--memory-store"});
    // Fifty frames at 50 a second give 1.0 s; at the default 60 they would give about 0.83, so the
    // value shows that --fps arrived.
    EXPECT_EQ(p.send(R"({"op":"frames","n":50})")["time"], 1.0);
    // No quit was sent, so the process ends here because its input does.
    EXPECT_EQ(p.finish(), 0);
}

TEST(HeadlessBinary, ABrokenSceneStopsTheGameWithAMessageNamingThePlace) {
    TempDir dir;
    dir.write("frag.json", R"({"objects":[{"name":"A","children":[{"name":"B","components":[
        {"type":"Camera","depthh":1}]}]}]})");
    std::string scene = dir.write("main.json", R"({"include":["frag.json"]})");
    test::ProtocolProcess p({"--scene", scene});
    // A scene that cannot be loaded exits with 1, while a faulty command line, tested below, exits
    // with 2.
    EXPECT_EQ(p.finish(), 1);
    EXPECT_EQ(p.rest(), "") << "no reply on standard output";
    // The message leads from the file that holds the mistake, not the one that includes it,
    // through the object path A/B to the component and the field.
    EXPECT_NE(p.stderrText().find("frag.json: A/B: Camera.depthh: unknown field"), std::string::npos)
        << p.stderrText();
}

TEST(HeadlessBinary, ABadCommandLineIsRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--fps", "0"}, 2, "--fps"},
        {{"--fps", "fast"}, 2, "--fps"},
        {{"--screen", "1080"}, 2, "--screen: expected WxH"},
        {{"--store", "x.db", "--memory-store"}, 2, "excludes"},
        {{"--seed", "-3"}, 2, "--seed"},
        {{"--bogus"}, 2, "--bogus"},
        {{"--scene", "/nonexistent/main.json"}, 1, "/nonexistent/main.json: cannot open"},
    };
    // The messages are looked for as parts of the error text. The last case is a well-formed
    // command line whose file is missing, hence its code 1 where the others have 2.
    for (const Case& c : cases) {
        test::ProtocolProcess p(c.args);
        EXPECT_EQ(p.finish(), c.code) << c.args.front();
        EXPECT_NE(p.stderrText().find(c.message), std::string::npos)
            << c.args.front() << ": " << p.stderrText();
        EXPECT_EQ(p.rest(), "");
    }
}

TEST(HeadlessBinary, StoreOpensTheSqliteFileAndAnUnreadableOneIsSetAside) {
    TempDir dir;
    std::string path = (dir.path / "save.sqlite").string();
    {
        // The inner block closes the store before the process starts, so the game finds the file
        // complete and not held by anyone else.
        SqliteStore store(path);
        store.setInt("priceGas", 42);
        store.setString("who", "me");
        store.commit();
    }
    test::ProtocolProcess p({"--store", path});
    EXPECT_EQ(p.send(R"({"op":"store","key":"priceGas"})"),
              json::parse(R"({"ok":true,"value":42,"type":"int"})"));
    EXPECT_EQ(p.send(R"({"op":"store","key":"who"})")["value"], "me");
    EXPECT_EQ(p.finish(), 0);

    std::string junk = dir.write("junk.sqlite", "this is not a database, and must not be lost");
    test::ProtocolProcess q({"--store", junk});
    // A null type means that the key has no value: the game started on an empty store in place of
    // the junk.
    EXPECT_EQ(q.send(R"({"op":"store","key":"priceGas"})")["type"], nullptr) << "a new game";
    EXPECT_EQ(q.finish(), 0);
    // The end of the new name is not fixed, so the directory is searched for any file that begins
    // with the old name and ".corrupt-".
    bool kept = false;
    for (auto& e : fs::directory_iterator(dir.path))
        kept = kept || e.path().filename().string().rfind("junk.sqlite.corrupt-", 0) == 0;
    EXPECT_TRUE(kept) << "the old file is kept aside";
    EXPECT_FALSE(q.stderrText().empty()) << "and the player is told";

    // A folder given by mistake is refused, not set aside as a broken store.
    std::string kept2 = dir.write("keep.txt", "mine");
    test::ProtocolProcess r({"--store", dir.path.string()});
    EXPECT_EQ(r.finish(), 1);
    EXPECT_NE(r.stderrText().find("is not a file"), std::string::npos) << r.stderrText();
    // The file inside is still at its old path, which shows that the folder was not renamed.
    EXPECT_TRUE(fs::is_regular_file(kept2));
}

TEST(HeadlessBinary, EveryOpAnswersOnTheGamesOwnScene) {
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {
        {R"({"op":"frames","n":2})", true},
        {R"({"op":"seconds","s":0.1})", true},
        {R"({"op":"pointer","x":540,"y":960})", true},
        {R"({"op":"down"})", true},
        {R"({"op":"up","x":600,"y":960})", true},
        {R"({"op":"tap","x":540,"y":400})", true},
        {R"({"op":"touches","n":1})", true},
        {R"({"op":"event","object":"Main Camera","event":"over"})", true},
        {R"({"op":"click","component":"Camera"})", true},
        {R"({"op":"call","object":"Main Camera","component":"Camera","operation":"Fly"})", false},
        {R"({"op":"get","object":"Main Camera","component":"Camera","field":"orthographicSize"})", true},
        {R"({"op":"set","object":"Main Camera","component":"Camera","field":"enabled","value":true})", true},
        {R"({"op":"object","object":"Main Camera"})", true},
        {R"({"op":"count","object":"Main Camera"})", true},
        {R"({"op":"store","key":"priceGas"})", true},
        {R"({"op":"log"})", true},
        {R"({"op":"get","object":"Nowhere","field":"x"})", false},
        {R"({"op":"quit"})", true},
    };
    // One process takes all the lines in order, so state carries over: the up ends the press begun
    // by the down, and quit has to be last.
    test::ProtocolProcess p({});
    for (const Case& c : cases) {
        json r = p.send(c.line);
        // Stops at the first reply that is not an object, since the lookup of "ok" below needs
        // one, and shows what the game wrote to its error output.
        ASSERT_TRUE(r.is_object()) << c.line << "\n" << p.stderrText();
        EXPECT_EQ(r["ok"], c.ok) << c.line << " -> " << r.dump();
    }
    EXPECT_EQ(p.finish(), 0);
}
