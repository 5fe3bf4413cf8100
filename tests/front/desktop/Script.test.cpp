// The desktop game's command line and its scripted changes and clicks.
#include "front/desktop/Script.h"
#include "backends/sqlite/SqliteStore.h"
#include "front/desktop/Notice.h"
#include "front/desktop/Options.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "render/SceneDrawer.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using namespace roadside;
using namespace roadside::desktop;

namespace {

// Runs the parser on a list of words as main() would and gives its error text, empty when the
// words are accepted. The help flag is dropped, so a test sees only errors.
std::string parse(std::vector<std::string> args, Options& o) {
    // The parser takes char*, not const char*. The pointers lead into args, which is this
    // function's own copy, and into the static name, so all of them stay valid during the call.
    std::vector<char*> argv;
    static std::string name = "roadside";
    argv.push_back(name.data());
    for (auto& a : args)
        argv.push_back(a.data());
    bool help = false;
    return parseOptions(static_cast<int>(argv.size()), argv.data(), o, help);
}

// An orthographic size of 5 means the camera shows 10 units from bottom to top. The board's hit
// box starts at (-1, -0.5) from its position and is 2 by 1, so it is centred on (1, 2).
const char* kScene = R"({ "objects": [
  { "name": "Cam", "position": [0, 0, -10], "components": [{ "type": "Camera", "orthographicSize": 5 }] },
  { "name": "Board", "position": [1, 2, 0], "hit": [-1, -0.5, 2, 1],
    "components": [{ "type": "Image", "size": [2, 1] }, { "type": "TextLabel", "text": "1.00" }] }
] })";

} // namespace

TEST(DesktopOptions, ReadsTheCommandLineAndRefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{}, true},
        {{"--screenshot", "a.png", "--after", "2.5", "--frames", "3", "--screen", "390x844", "--seed", "9"},
         true},
        {{"--tap", "10,20@1", "--tap", "MenuCamera/Bar/ButtonShop@0.5", "--set", "Cam.position=[1,2,3]"},
         true},
        {{"--skip", "car_,text:PriceUI"}, true},
        {{"--headless", "--anything", "goes"}, true}, // the protocol reads the rest
        {{"--screen", "390"}, false},
        {{"--screen", "8x8"}, false},
        {{"--frames", "0"}, false},
        {{"--after", "-1"}, false},
        {{"--after"}, false},
        {{"--seed", "x"}, false},
        {{"--tap", "nowhere"}, false},
        {{"--set", "=1"}, false},
        {{"--fly"}, false},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so a value set by one command line cannot affect the next.
        Options o;
        std::string e = parse(c.args, o);
        EXPECT_EQ(e.empty(), c.ok) << (c.args.empty() ? "(none)" : c.args[0]) << ": " << e;
    }
    Options o;
    ASSERT_EQ(
        parse({"--screen", "390x844", "--after", "2.5", "--tap", "ButtonShop@1.5", "--skip", "a,,b"}, o), "");
    EXPECT_EQ(o.width, 390);
    EXPECT_EQ(o.height, 844);
    EXPECT_FLOAT_EQ(o.after, 2.5f);
    // The size is checked with ASSERT because taps[0] on an empty vector is undefined. The text
    // before "@" is the target and the number after it the moment.
    ASSERT_EQ(o.taps.size(), 1u);
    EXPECT_EQ(o.taps[0].target, "ButtonShop");
    EXPECT_FLOAT_EQ(o.taps[0].at, 1.5f);
    // The list is split at commas and an empty piece is dropped: "a,,b" gives two names, not
    // three.
    EXPECT_EQ(o.skip, (std::vector<std::string>{"a", "b"}));
}

// --help (and through it the man page, tests/install) lists the options;
// each one it lists is one the parser knows.
TEST(DesktopOptions, EveryOptionTheUsageListsIsKnown) {
    const std::string text = usage();
    int listed = 0;
    // The search goes on two characters further, past the dashes just found, so the same option is
    // not found twice.
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        // An option's name is lower-case letters and dashes, so "--seed 9" would give "--seed".
        // For a name at the very end of the text, end is npos and substr() takes all that is left.
        std::size_t end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        const std::string option = text.substr(at, end - at);
        Options o;
        const std::string e = parse({option}, o);
        // The option is passed without a value, so other errors, such as a missing value, are
        // accepted; only "unknown option" fails.
        EXPECT_EQ(e.find("unknown option"), std::string::npos) << option << ": " << e;
        ++listed;
    }
    // Without this the test would pass on a usage text in which the loop found no option.
    EXPECT_GT(listed, 0);
}

TEST(DesktopScript, SetsPositionsFieldsAndEnabledFlags) {
    test::TestGame game;
    game.load(kScene);
    Scene& s = game.scene();
    // A target is an object's name, then either ".position" or "#Component.field". The value is
    // JSON, so text needs its own quotes, as in the next change.
    EXPECT_EQ(applySet(s, "Board.position", "[3, 4, 5]"), "");
    EXPECT_EQ(s.find("Board")->localPosition, (Vec3{3, 4, 5}));
    EXPECT_EQ(applySet(s, "Board#TextLabel.text", "\"2.50\""), "");
    EXPECT_EQ(s.find("Board")->get<TextLabel>()->text, "2.50");
    EXPECT_EQ(applySet(s, "Board#Image.enabled", "false"), "");
    EXPECT_FALSE(s.find("Board")->get<Image>()->enabled);
    // Each row has one thing wrong, in the name, the component, the field or the type of the
    // value, and must give an error text. The last row shows that bare words are refused even for
    // a text field.
    for (auto [target, value] : std::vector<std::pair<const char*, const char*>>{
             {"Nobody.position", "[1,2,3]"},
             {"Board.position", "[1]"},
             {"Board#Camera.width", "1"},
             {"Board#TextLabel.nofield", "1"},
             {"Board#TextLabel.fontSize", "\"big\""},
             {"Board#TextLabel.enabled", "1"},
             {"Board.scale", "[1,1,1]"},
             {"Board#TextLabel.text", "not json"},
         })
        EXPECT_NE(applySet(s, target, value), "") << target;
}

TEST(DesktopScript, TapsPressAtTheirMomentAndReleaseTheFrameAfter) {
    test::TestGame game;
    game.load(kScene);
    render::Font font;
    ASSERT_EQ(font.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {24}), "");
    render::FrameTexture texture;
    texture.build(font);
    render::SceneDrawer drawer(texture, font);
    // Has to be on before build(), since the tap script looks up where "Board" was drawn on the
    // screen in this drawer.
    drawer.recordBounds(true);
    render::DrawList list;
    Vec2 screen{100, 100};
    // The input and the drawer must have the same screen size, or a place taken from the drawing
    // would mean another place for the pointer.
    game.engine.input().setScreenSize(screen);
    // Built once before the first tap, so the board's bounds exist when the script asks for them.
    drawer.build(game.scene(), screen, list);

    TapScript taps({{"Board", 0.1f}});
    std::vector<Input::Event> seen;
    for (int i = 0; i < 12; ++i) {
        // Comes before the step, so the press or release it makes belongs to that frame and is in
        // frameEvents() afterwards.
        ASSERT_EQ(taps.beforeFrame(game.engine, drawer, screen), "");
        game.step();
        // Moves are left out, so the count below is of presses and releases alone: one of each for
        // a single tap.
        for (auto& e : game.engine.input().frameEvents())
            if (e.kind != Input::Event::Kind::Move) seen.push_back(e);
    }
    // "10,30@" is no pixel pair, so it names an object that does not exist:
    // the script says so instead of clicking somewhere.
    TapScript bad({{"10,30@", 0}});
    EXPECT_NE(bad.beforeFrame(game.engine, drawer, screen), "");

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, Input::Event::Kind::Down);
    EXPECT_EQ(seen[1].kind, Input::Event::Kind::Up);
    // The middle of the board: camera shows 10 units over 100 pixels.
    EXPECT_NEAR(seen[0].position.x, 60, 0.5f);
    // Positions count up from the bottom: the board's height of 2 units is 20 pixels above the
    // middle, 50 + 20 = 70.
    EXPECT_NEAR(seen[0].position.y, 70, 0.5f);
    // The hit box covers pixels 50 to 70 across and 65 to 75 up, so the place taken from the
    // drawing also lies inside the area the pointer tests.
    EXPECT_EQ(game.engine.pointer().hit(game.scene(), screen, seen[0].position), game.scene().find("Board"));

    TapScript pixel({{"10,30", 0}});
    ASSERT_EQ(pixel.beforeFrame(game.engine, drawer, screen), "");
    game.step();
    // back() on an empty list is undefined, so the test must stop here if there was no event.
    ASSERT_FALSE(game.engine.input().frameEvents().empty());
    EXPECT_EQ(game.engine.input().frameEvents().back().position, (Vec2{10, 70})); // from the top left
}

TEST(DesktopNotice, ShowsAPanelOverEverythingAndTakesItAway) {
    test::TestGame game;
    game.load(kScene);
    // The path in this message is one word longer than a line may be, so breaking at spaces alone
    // is not enough. The last argument is how long the panel stays: it is there after 60 frames
    // and gone after 130.
    showNotice(game.scene(),
               "The saved game could not be read (file is not a database). It was kept as "
               "/home/player/.local/share/roadside/save.sqlite.corrupt-20260101T000000Z",
               2);
    GameObject* notice = game.scene().find("StoreNotice");
    ASSERT_NE(notice, nullptr);
    const TextLabel* text = game.scene().findPath("StoreNotice/Panel/Text")->get<TextLabel>();
    ASSERT_NE(text, nullptr);
    // Broken into lines short enough for the panel, no line over 33 characters.
    std::size_t longest = 0, run = 0;
    for (char c : text->text) {
        // Counts the characters since the last line break, so longest ends as the length of the
        // longest line.
        run = c == '\n' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 33u);
    game.frames(60);
    EXPECT_NE(game.scene().find("StoreNotice"), nullptr);
    game.frames(70);
    EXPECT_EQ(game.scene().find("StoreNotice"), nullptr);
}

namespace {

std::string lineText(Scene& scene) {
    // "(none)" stands for a missing strip, so the test can compare one string whether or not the
    // strip is shown.
    GameObject* o = scene.findPath("SaveFailedNotice/Strip/Text");
    return o ? o->get<TextLabel>()->text : std::string("(none)");
}

} // namespace

TEST(DesktopNotice, ALineStaysWhileSavingFailsAndGoesWhenItWorksAgain) {
    namespace fs = std::filesystem;
    // mkdtemp() writes the new folder's name over the X's, so it needs a string that can be
    // changed. A folder of its own keeps the test away from other files.
    std::string tmpl = (fs::temp_directory_path() / "roadside-notice-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    const std::string file = (dir / "save.sqlite").string();
    {
        // The store lives in this inner block, so it is closed before the folder is removed.
        SqliteStore save(file);
        save.setInt("a", 1);
        save.commit();
        test::TestGame game;
        game.load(kScene);
        StoreNotices notices;
        // The order counts: the commit comes after the game's step and before the notices, so they
        // see whether this frame's save worked.
        auto frame = [&] {
            game.frames(1);
            save.commit();
            notices.frame(game.scene(), save, nullptr);
        };
        frame();
        EXPECT_EQ(lineText(game.scene()), "(none)");

        // Another program holds the file's write lock: commits fail.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and holds
        // it until the ROLLBACK below.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // A changed value gives the next commit something to write, so that it meets the lock.
        save.setInt("a", 2);
        frame();
        EXPECT_EQ(lineText(game.scene()).rfind("Saving failed: ", 0), 0u) << lineText(game.scene());
        // Far more frames than the timed panel in the test above lasts, so a line with such a time
        // limit would be gone by now.
        game.frames(600);
        frame();
        EXPECT_NE(lineText(game.scene()), "(none)") << "it stays for as long as saving fails";
        // A reload replaces the scene and the strip with it. Two frames leave room for the reload
        // and for the strip to be made again, and the count below checks that there is just one.
        game.engine.requestReload();
        frame();
        frame();
        EXPECT_NE(lineText(game.scene()), "(none)") << "and comes back after a reload";
        EXPECT_EQ(game.scene().findAll("SaveFailedNotice").size(), 1u);

        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        frame();
        frame();
        EXPECT_EQ(lineText(game.scene()), "(none)") << "gone once a commit works";
        EXPECT_EQ(game.scene().find("StoreNotice"), nullptr) << "nothing else to tell";

        // A damaged value is told once in the StoreNotice panel, apart from the strip for failing
        // saves, which is gone by now.
        save.reportDamaged("a", "your money");
        frame();
        ASSERT_NE(game.scene().find("StoreNotice"), nullptr) << "a new message shows in the panel";
        EXPECT_NE(game.scene().findPath("StoreNotice/Panel/Text")->get<TextLabel>()->text.find("damaged"),
                  std::string::npos);
    }
    fs::remove_all(dir);
}
