// Scene data: what builds, and what a broken scene says about itself.
#include "support/TestGame.h"

#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/TextLabel.h"

#include <filesystem>
#include <fstream>

using namespace roadside;

// Feeds scene JSON through parsing and loading and checks either the error text or the objects
// that come out. SceneData::parse or SceneData::read fills a SceneData, which is then moved into
// the engine's load; each of these steps answers with a string, and an empty one means success.
// Broken scenes must yield a message that leads back to the faulty spot, while good ones must have
// their references bound to real components. The include tests read from disk, one from the
// project's own scene and one from a folder they write themselves.
TEST(SceneLoading, BrokenScenesNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* mustContain;
    };
    // The large numbers sit just past a limit: 3000000000 is above the int32 maximum of
    // 2147483647, 4294967296 is 2 to the 32nd and would wrap to 0 if cut to 32 bits, and 1e39 is
    // above the float maximum of about 3.4e38.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})",
         "fixture: A: unknown component 'NoSuchThing'"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"TextLabel","txt":"x"}]}]}]})",
         "fixture: A/B: TextLabel.txt: unknown field"},
        {R"({"objects":[{"name":"A","components":[{"type":"TextLabel","fontSize":"big"}]}]})",
         "A: TextLabel.fontSize: expected a number"},
        {R"({"objects":[{"name":"A","components":[{"type":"Button","target":"Nowhere#priceUp"}]}]})",
         "A: Button.target: unknown object 'Nowhere'"},
        {R"({"objects":[{"name":"A","components":[{"type":"Button","target":"A#Camera"}]}]})",
         "A: Button.target: object 'A' has no Camera"},
        {R"({"objects":[{"name":"A","components":[{"type":"AudioSource","clip":"song"}]}]})",
         "unknown clip 'song'"},
        {R"({"objects":[{"name":"A","posiiton":[0,0,0]}]})", "unknown key 'posiiton'"},
        {R"({"objects":[{"name":"A","position":[0,0]}]})", "A: position: expected an array of 3 numbers"},
        {R"({"objects":[{"components":[]}]})", "needs a non-empty 'name'"},
        {R"({"objects":[{"name":"A","parent":"B"}]})", "unknown parent 'B'"},
        {R"({"objects":[],"templates":{"T":{"components":[{"type":"Nope"}]}}})", "template T"},
        {R"({"objects":[{"name":"A","components":[{"type":"Camera","depth":3000000000}]}]})",
         "integer out of range"},
        {R"({"objects":[], "clips":{"x":{}}})", "clip 'x' needs a numeric 'length'"},
        {R"({"objects":[{"name":"A","position":[0,1e39,0]}]})",
         "fixture: A: position: entry 1: 1e+39 is out of range for a float"},
        {R"({"objects":[{"name":"A","components":[{"type":"TextLabel","fontSize":-1e39}]}]})",
         "A: TextLabel.fontSize: -1e+39 is out of range for a float"},
        {R"({"objects":[], "clips":{"x":{"length":1e39}}})", "clip 'x': length: 1e+39 is out of range"},
        {R"({"objects":[{"name":"A","components":[{"type":"Animator","parameters":{"Walk":4294967296}}]}]})",
         "A: Animator.parameters: 'Walk': integer out of range for int32"},
        {R"({"objects": 5})", "'objects' must be a list"},
        {R"({"objects": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // A fresh game for each case, so that objects or clips left by one failed load cannot
        // change the next message.
        test::TestGame g;
        SceneData data;
        std::string e = SceneData::parse(c.json, "fixture", data);
        // Loading runs only when parsing found nothing, so a case need not say which of the two
        // stages reports its error.
        if (e.empty()) e = g.engine.load(std::move(data));
        EXPECT_NE(e.find(c.mustContain), std::string::npos) << "error was: " << e << "\nfor: " << c.json;
    }
}

TEST(SceneLoading, ReferencesResolveAcrossTheSceneAndInsideTemplates) {
    test::TestGame g;
    g.load(R"({"objects":[
        {"name":"B","components":[{"type":"Button","target":"Later/Deep#Camera","operation":"x"}]},
        {"name":"Later","children":[{"name":"Deep","components":[{"type":"Camera"}]}]}],
      "templates":{"T":{"components":[{"type":"Button","target":"./Kid#TextLabel"}],
                        "children":[{"name":"Kid","components":[{"type":"TextLabel","text":"hi"}]}]}}})");
    auto* b = g.scene().find("B")->get<Button>();
    ASSERT_NE(b, nullptr);
    // The button stands before its target in the list, so the reference can be bound only once the
    // later objects exist.
    EXPECT_EQ(b->target, g.scene().findPath("Later/Deep")->get<Camera>());
    GameObject* clone = g.scene().spawn(*g.scene().templ("T"), {});
    ASSERT_NE(clone, nullptr);
    // The template's target starts with "./", which is looked up from the clone itself and not
    // from the scene's root.
    EXPECT_EQ(clone->get<Button>()->target, clone->child("Kid")->get<TextLabel>())
        << "each clone points at its own child";
    EXPECT_EQ(clone->name(), "T(Clone)");
}

TEST(SceneLoading, SceneFileWithIncludesAttachesLaterFragmentsToEarlierObjects) {
    test::TestGame g;
    SceneData data;
    ASSERT_EQ(SceneData::read(ROADSIDE_SOURCE_DIR "/assets/scene/main.json", data), "");
    ASSERT_EQ(g.engine.load(std::move(data)), "");
    EXPECT_NE(g.scene().find("Main Camera"), nullptr);
}

TEST(SceneLoading, IncludesMayNotLeaveTheSceneFolder) {
    SceneData data;
    auto dir = std::string(ROADSIDE_BINARY_DIR) + "/include-test";
    std::filesystem::create_directories(dir);
    { std::ofstream(dir + "/main.json") << R"({"include":["../../etc/passwd"]})"; }
    // The stream that wrote main.json was a temporary, gone at the end of its statement, so the
    // text is flushed and closed before this read. Matching the message shows that the name was
    // refused, not merely that opening failed.
    EXPECT_NE(SceneData::read(dir + "/main.json", data).find("must be a plain relative name"),
              std::string::npos);
    EXPECT_NE(SceneData::read(dir + "/missing.json", data).find("cannot open"), std::string::npos);
}
