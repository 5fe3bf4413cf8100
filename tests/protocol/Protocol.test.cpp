// The ops of the automation protocol on a small fixture scene.
#include "ProtoProbe.h"
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace roadside;
using nlohmann::json;
using Trace = std::vector<std::string>;

// Sends JSON requests to a session over the small probe scene and checks the replies against what
// the engine, the store and the probes' hook trace show. Requests expected to succeed go through
// ok(), those expected to be refused through send(). Game time moves only when a request runs
// frames, so the tests can count frames and fixed steps exactly. Each test gets a new session, but
// the trace is one static vector for the whole program; SetUp clears it after the session is
// built, so nothing from loading or an earlier test remains.
class Protocol : public ::testing::Test {
  protected:
    void SetUp() override { test::probeTrace().clear(); }
    Trace& trace() { return test::probeTrace(); }
    test::ProtocolSession s = test::ProtocolSession::fixture(test::kProbeScene);
};

TEST_F(Protocol, FramesRunOnlyWhenAskedAndReportTheClock) {
    EXPECT_EQ(s.engine().clock().frameCount(), 0) << "loading runs no frame";
    // Zero is a valid count that runs nothing. The whole reply is compared, so a missing or
    // additional key fails too.
    EXPECT_EQ(s.ok({{"op", "frames"}, {"n", 0}}), json::parse(R"({"ok":true,"time":0.0,"frame":0})"));
    // 30 frames advance the clock by 0.5 s, so a frame at the default rate is 1/60 s; 0.5 s at 50
    // fixed steps per second gives the 25 checked below.
    EXPECT_EQ(s.ok({{"op", "frames"}, {"n", 30}}), json::parse(R"({"ok":true,"time":0.5,"frame":30})"));
    // 50 fixed steps per second of game clock, and a store commit after each.
    EXPECT_EQ(s.engine().fixedSteps(), 25);
    EXPECT_EQ(s.store().commits(), 25);
}

TEST_F(Protocol, SecondsRunUntilTheClockHasAdvancedByAtLeastThatMuch) {
    struct Case {
        float fps;
        double seconds;
        long long frames;
    } cases[] = {{60, 1, 60}, {50, 1, 50}, {50, 0.01, 1}, {60, 0, 0}, {30, 2.5, 75}, {144, 0.5, 72}};
    // The expected count is the smallest number of frames that covers the request: at 50 fps a
    // frame is 0.02 s, so 0.01 s still costs one whole frame, while 0 s costs none. 0.5 s at 144
    // fps must be exactly 72, although 1/144 has no exact binary form: rounding must not add a
    // 73rd.
    for (const Case& c : cases) {
        protocol::Options o;
        o.fps = c.fps;
        auto session = test::ProtocolSession::fixture(test::kProbeScene, o);
        // Starting from frame 1 shows that the wait is measured from the moment of the request,
        // not from clock zero; this frame is the 1 added to the expected count below.
        session.ok({{"op", "frames"}, {"n", 1}});
        json r = session.ok({{"op", "seconds"}, {"s", c.seconds}});
        EXPECT_EQ(r["frame"], 1 + c.frames) << c.fps << " fps, " << c.seconds << " s";
    }
}

TEST_F(Protocol, TapPressesAndReleasesAtAPixelOverTwoFrames) {
    // Updates and fixed steps are traced only with this flag on. The set runs no frame itself, or
    // the tap would not end on frame 2.
    s.ok({{"op", "set"}, {"object", "Pad"}, {"field", "frames"}, {"value", true}});
    // (540,960) is the centre of the 1080x1920 screen, which is the world origin and the middle of
    // the pad's hit area.
    json r = s.ok({{"op", "tap"}, {"x", 540}, {"y", 960}});
    EXPECT_EQ(r["frame"], 2);
    // Frame 1 (no fixed step due yet at 1/60 s): the press; frame 2: the
    // release, the click, and the finger lifted leaves the pad.
    EXPECT_EQ(trace(), (Trace{"pad:enter", "pad:press", "pad:over", "pad:update+down", "pad:fixed",
                              "pad:release", "pad:click", "pad:exit", "pad:update"}));
    trace().clear();
    // At 192 pixels per unit, (10,10) is about (-2.8,-4.9) in the world, outside the pad's -1..1.
    // The probe still polls the button as down, because polling is screen-wide while hooks need a
    // hit.
    s.ok({{"op", "tap"}, {"x", 10}, {"y", 10}});
    EXPECT_EQ(trace(), (Trace{"pad:fixed", "pad:update+down", "pad:fixed", "pad:update"}))
        << "a tap off the pad reaches nothing of it";
}

TEST_F(Protocol, DownAndUpHoldTheButtonBetweenFramesAndPointerMovesIt) {
    s.ok({{"op", "pointer"}, {"x", 540}, {"y", 960}});
    s.ok({{"op", "frames"}, {"n", 1}});
    EXPECT_TRUE(trace().empty()) << "the pointer is a finger: without a press it is over nothing";
    // Without x and y the press lands where the pointer was last put, here the centre of the pad.
    s.ok({{"op", "down"}});
    // The hover hook runs once per frame, the frame of the press included, hence three "over"
    // entries for three frames.
    s.ok({{"op", "frames"}, {"n", 3}});
    EXPECT_TRUE(s.engine().input().button());
    EXPECT_FALSE(s.engine().input().buttonDown()) << "went down only in the first of the frames";
    // Moves and lifts in one request: the pad still gets the release because it was the pressed
    // object, but the pointer is no longer over it.
    s.ok({{"op", "up"}, {"x", 10}, {"y", 10}});
    s.ok({{"op", "frames"}, {"n", 1}});
    EXPECT_FALSE(s.engine().input().button());
    EXPECT_EQ(s.engine().input().position(), (Vec2{10, 10}));
    EXPECT_EQ(trace(), (Trace{"pad:enter", "pad:press", "pad:over", "pad:over", "pad:over", "pad:release",
                              "pad:exit"}))
        << "released away from the pad: no click";
    // The count can be read straight away, with no frame run in between.
    s.ok({{"op", "touches"}, {"n", 2}});
    EXPECT_EQ(s.engine().input().touchCount(), 2);
}

TEST_F(Protocol, EventAndClickReachOnlyThatObjectAfterTheFixedStepsAndBeforeUpdate) {
    s.ok({{"op", "set"}, {"object", "Box"}, {"field", "frames"}, {"value", true}});
    s.ok({{"op", "event"}, {"object", "Box"}, {"event", "enter"}});
    // This is frame 1, at 1/60 s, before the first fixed step is due at 0.02 s, so the trace has
    // no "fixed".
    EXPECT_EQ(trace(), (Trace{"box:enter", "box:update"}));
    trace().clear();
    // A click takes two frames, the press in one and the release in the next, which brings the
    // count from 1 to 3. The updates read "update" and not "update+down" because the hooks are
    // called on the object without touching the input state.
    json r = s.ok({{"op", "click"}, {"component", "ProtoProbe"}, {"object", "Box"}});
    EXPECT_EQ(r["frame"], 3);
    EXPECT_EQ(trace(), (Trace{"box:fixed", "box:press", "box:update", "box:fixed", "box:release", "box:click",
                              "box:update"}))
        << "the screen-wide button never went down";
    trace().clear();
    for (const char* e : {"press", "over", "exit", "release"})
        s.ok({{"op", "event"}, {"object", "Box"}, {"event", e}});
    // These are frames 4 to 7. Frame 6 ends at 0.1 s with the fifth fixed step done and the sixth
    // is due at 0.12 s, so frame 7, at about 0.117 s, has none before its release. The exit in
    // between does not cancel the click.
    EXPECT_EQ(trace(),
              (Trace{"box:fixed", "box:press", "box:update", "box:fixed", "box:over", "box:update",
                     "box:fixed", "box:exit", "box:update", "box:release", "box:click", "box:update"}))
        << "a release after a press of the same object clicks it";
    trace().clear();
    s.ok({{"op", "event"}, {"object", "Box"}, {"event", "release"}});
    EXPECT_EQ(trace(), (Trace{"box:fixed", "box:release", "box:update"})) << "a lone release does not click";
}

TEST_F(Protocol, GetAndSetGoThroughTheRegistryWithExactValues) {
    struct Case {
        const char* field;
        json value;
    } cases[] = {
        {"count", -7},
        {"money", 9007199254740993LL}, // 2^53 + 1: no trip through a double
        {"money", std::numeric_limits<std::int64_t>::min()},
        {"speed", 0.1},
        {"precise", 0.123456789012345},
        {"tag", "ünïcode"},
        {"where", {1.5, -2, 0.25}},
        {"frames", true},
        {"other", "Box/Lid"},
        {"other", nullptr},
        {"enabled", false},
    };
    // The cases share one probe and run in order: the null clears the reference set just before
    // it, and count stays -7 for the check after the loop. A speed of 0.1 must read back as 0.1,
    // not as 0.10000000149, which is what the float gives when simply widened to a double.
    for (const Case& c : cases) {
        s.set("Box", c.field, c.value, "ProtoProbe");
        EXPECT_EQ(s.get("Box", c.field, "ProtoProbe"), c.value) << c.field;
    }
    // The probe was disabled by the last case, so this also shows that a lookup by field alone
    // does not skip disabled components.
    EXPECT_EQ(s.get("Box", "count"), -7) << "without a component: the first that has the field";
    EXPECT_EQ(s.get("Box", "sprite"), "box_0");
    EXPECT_EQ(s.get("Box", "color"), json::parse("[1.0,0.0,0.0,0.5]"));
}

// A value the field cannot hold is refused, and the field keeps its value:
// no infinity in a float, no wrap-around in an integer.
TEST_F(Protocol, SetRefusesWhatAFieldCannotHoldAndKeepsTheField) {
    // This snapshot covers what the object op describes, such as transform and tint; the probe's
    // own fields are not in it, so the loop compares each of those separately.
    const json before = s.ok({{"op", "object"}, {"object", "Box"}});
    struct Case {
        const char* field;
        const char* value;
        const char* error;
    } cases[] = {
        {"speed", "1e39", "1e+39 is out of range for a float"},
        {"speed", "-3.5e38", "out of range for a float"},
        {"where", "[0,1e39,0]", "entry 1: 1e+39 is out of range for a float"},
        {"count", "2147483648", "integer out of range for int32 (-2147483648..2147483647)"},
        {"count", "-2147483649", "integer out of range for int32"},
        {"money", "9223372036854775808", "integer out of range for int64"},
        {"money", "-9223372036854775809", "expected an integer (int64)"},
    };
    for (const Case& c : cases) {
        const json old = s.get("Box", c.field, "ProtoProbe");
        // The request is built as text so that the number reaches the parser as written.
        // 9223372036854775808 still parses as an unsigned integer and is out of range, but one
        // below the int64 minimum fits no integer type and parses as a double, hence its different
        // message.
        const std::string line =
            std::string(R"({"op":"set","object":"Box","component":"ProtoProbe","field":")") + c.field +
            R"(","value":)" + c.value + "}";
        json r = s.send(line);
        // The default of true makes a reply without "ok" fail, and the empty default below does
        // the same for a reply without "error".
        EXPECT_EQ(r.value("ok", true), false) << line;
        EXPECT_NE(r.value("error", std::string()).find(c.error), std::string::npos)
            << line << " -> " << r.dump();
        EXPECT_EQ(s.get("Box", c.field, "ProtoProbe"), old) << line << ": the field is as it was";
    }
    EXPECT_EQ(s.ok({{"op", "object"}, {"object", "Box"}}), before);
    // The largest float prints as 3.4028235e38, a shade above it: that reads back.
    for (const char* edge : {"3.4028235e38", "-3.4028235e38"}) {
        s.ok(json::parse(std::string(R"({"op":"set","object":"Box","field":"speed","value":)") + edge + "}"));
        EXPECT_EQ(s.get("Box", "speed"), json::parse(edge)) << edge;
    }
}

TEST_F(Protocol, CallInvokesAnOperationNowBetweenFrames) {
    // Both forms must find the same probe: by operation name alone, then with the component named,
    // for a count of 2.
    s.ok({{"op", "call"}, {"object", "Pad"}, {"operation", "Bump"}});
    s.ok({{"op", "call"}, {"object", "Pad"}, {"component", "ProtoProbe"}, {"operation", "Bump"}});
    EXPECT_EQ(s.get("Pad", "count"), 2);
    EXPECT_EQ(s.engine().clock().frameCount(), 0);
    s.ok({{"op", "call"}, {"component", "ProtoProbe"}, {"operation", "Say"}});
    EXPECT_EQ(s.ok({{"op", "log"}})["lines"], json::array({"pad says hi"}))
        << "component alone: first active";
    EXPECT_EQ(s.ok({{"op", "log"}})["lines"], json::array()) << "log returns lines since the last log";
}

TEST_F(Protocol, ObjectDescribesWhatItFinds) {
    json box = s.ok({{"op", "object"}, {"object", "Box"}});
    EXPECT_EQ(box, json::parse(R"({"ok":true,"exists":true,"name":"Box","path":"Box","active":true,
        "activeSelf":true,"position":[3.0,0.5,0.0],"localPosition":[3.0,0.5,0.0],"scale":[2.0,2.0,1.0],
        "parent":null,"layer":"world","order":0,"components":["ProtoProbe","SpriteRenderer"],
        "tint":[1.0,0.0,0.0,0.5],"sprite":"box_0"})"));
    // The parent's scale applies to the child's offset: 0.5 + 2 * 1 = 2.5 in y, with x taken from
    // the parent.
    json lid = s.ok({{"op", "object"}, {"object", "Box/Lid"}});
    EXPECT_EQ(lid["position"], json::parse("[3.0,2.5,0.0]"));
    EXPECT_EQ(lid["parent"], "Box");
    json pad = s.ok({{"op", "object"}, {"component", "TextLabel"}});
    EXPECT_EQ(pad["name"], "Pad");
    EXPECT_EQ(pad["text"], "hi");
    EXPECT_EQ(pad["fontSize"], 1.5);

    struct Case {
        json request;
        bool exists;
        bool active;
    } cases[] = {
        {{{"object", "Box"}, {"index", 1}}, true, false},
        {{{"object", "Box"}, {"index", 2}}, false, false},
        {{{"object", "Hidden"}}, true, false}, // none active: the first one
        {{{"object", "Nobody"}}, false, false},
        {{{"object", "Pad"}, {"component", "SpriteRenderer"}}, false, false},
        {{{"component", "ProtoProbe"}, {"index", 3}}, true, false}, // Hidden
    };
    // An index counts inactive objects as well: Box 1 is the inactive one, and ProtoProbe 3 is
    // Hidden, after Pad and the two boxes. A target that is not found is a successful reply with
    // "exists" false, not an error.
    for (Case& c : cases) {
        c.request["op"] = "object";
        json r = s.ok(c.request);
        EXPECT_EQ(r["exists"], c.exists) << c.request.dump();
        // For a missing object the table's "active" value is only a filler and is not compared.
        if (c.exists) {
            EXPECT_EQ(r["active"], c.active) << c.request.dump();
        }
    }
}

TEST_F(Protocol, CountStoreAndQuit) {
    // Unlike the index of the object op, this leaves out the inactive second Box.
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", "Box"}})["value"], 1) << "active objects only";
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", "Nobody"}})["value"], 0);
    s.store().setInt("priceGas", 7);
    s.store().setString("name", "x");
    EXPECT_EQ(s.ok({{"op", "store"}, {"key", "priceGas"}}),
              json::parse(R"({"ok":true,"value":7,"type":"int"})"));
    EXPECT_EQ(s.ok({{"op", "store"}, {"key", "name"}}),
              json::parse(R"({"ok":true,"value":"x","type":"string"})"));
    // A key that was never written reads as null with a null type, so it can be told from a stored
    // 0 or empty string.
    EXPECT_EQ(s.ok({{"op", "store"}, {"key", "never"}}),
              json::parse(R"({"ok":true,"value":null,"type":null})"));
    EXPECT_FALSE(s.session().quitting());
    // The request only raises the session's flag and is still answered.
    s.ok({{"op", "quit"}});
    EXPECT_TRUE(s.session().quitting());
}

TEST_F(Protocol, EveryErrorIsAReplyThatSaysWhatWasWrong) {
    struct Case {
        std::string line;
        std::string error; // a part of the message
    } cases[] = {
        {"", "empty line"},
        {"{\"op\":\"frames\"", "not valid JSON"},
        {"[1,2]", "JSON object"},
        {"{}", "'op' is missing"},
        {R"({"op":3})", "'op' must be a string"},
        {R"({"op":"jump"})", "unknown op 'jump'"},
        {R"({"op":"frames"})", "'n' is missing"},
        {R"({"op":"frames","n":-1})", "'n' must be an integer in 0..10000000"},
        {R"({"op":"frames","n":2.5})", "'n' must be an integer"},
        {R"({"op":"frames","n":99999999999999999999})", "'n' must be an integer"},
        {R"({"op":"seconds","s":"1"})", "'s' must be a number"},
        {R"({"op":"seconds","s":-1})", "'s' must be a number of seconds"},
        {R"({"op":"seconds","s":1e300})", "'s' must be a finite number"},
        {R"({"op":"pointer","x":1})", "'y' is missing"},
        {R"({"op":"down","x":"left","y":1})", "'x' must be a number"},
        {R"({"op":"touches","n":-2})", "'n' must be an integer"},
        {R"({"op":"event","object":"Box","event":"poke"})", "'event' must be press, release"},
        {R"({"op":"event","object":"Box"})", "'event' is missing"},
        {R"({"op":"event","object":"Hidden","event":"press"})", "'Hidden' is inactive"},
        {R"({"op":"click","object":"Nobody"})", "no object 'Nobody'"},
        {R"({"op":"click"})", "name an 'object' or a 'component'"},
        {R"({"op":"click","object":7})", "'object' must be a string"},
        {R"({"op":"click","object":"Box","index":-1})", "'index' must be an integer"},
        {R"({"op":"object","component":"Spaceship"})", "unknown component 'Spaceship'"},
        {R"({"op":"get","object":"Box"})", "'field' is missing"},
        {R"({"op":"get","object":"Box","field":"colour"})", "no component of 'Box' has a field 'colour'"},
        {R"({"op":"get","object":"Box","component":"ProtoProbe","field":"colour"})",
         "ProtoProbe has no field 'colour' (fields: enabled, tag, count"},
        {R"({"op":"get","object":"Box","field":"enabled"})", "name one with 'component'"},
        {R"({"op":"get","object":"Pad","component":"Camera","field":"depth"})",
         "no object 'Pad' with a Camera"},
        {R"({"op":"get","object":"Box","index":5,"field":"count"})",
         "no object 'Box' at index 5 (there are 2)"},
        {R"({"op":"set","object":"Box","field":"count"})", "'value' is missing"},
        {R"({"op":"set","object":"Box","field":"count","value":"seven"})",
         "ProtoProbe.count of 'Box': expected an integer (int32)"},
        {R"({"op":"set","object":"Box","field":"count","value":4294967296})", "integer out of range"},
        {R"({"op":"set","object":"Box","field":"other","value":"Nobody/Lid"})",
         "unknown object 'Nobody/Lid'"},
        {R"({"op":"set","object":"Box","component":"ProtoProbe","field":"enabled","value":1})",
         "expected true or false"},
        {R"({"op":"call","object":"Box","operation":"Fly"})", "no operation 'Fly' on any component of 'Box'"},
        {R"({"op":"call","object":"Box","component":"SpriteRenderer","operation":"Bump"})",
         "no operation 'Bump' on SpriteRenderer"},
        {R"({"op":"call","object":"Box"})", "'operation' is missing"},
        {R"({"op":"count"})", "'object' is missing"},
        {R"({"op":"store","key":5})", "'key' must be a string"},
    };
    // The lines all go to one session, so a refused or unparsable line must leave it able to
    // answer the next. Only a part of each message is matched, which leaves the rest of the
    // wording free to change.
    for (const Case& c : cases) {
        json r = s.send(c.line);
        EXPECT_EQ(r.value("ok", true), false) << c.line;
        EXPECT_NE(r.value("error", std::string()).find(c.error), std::string::npos)
            << c.line << " -> " << r.dump();
    }
    EXPECT_EQ(s.engine().clock().frameCount(), 0) << "a refused request runs no frame";
    // 4294967296 is 2^32 and would wrap to 0 in an int32, which this check could not tell from an
    // untouched field; that case rests on the error reply in the loop.
    EXPECT_EQ(s.get("Box", "count"), 0) << "and changes nothing";
}

TEST_F(Protocol, TheSeedSeedsTheGamesRandomGenerator) {
    protocol::Options o;
    o.seed = 12345;
    auto seeded = test::ProtocolSession::fixture(test::kProbeScene, o);
    // A separate generator with the same seed must give the same first five draws, so this also
    // fails if loading the scene draws from the game's generator.
    Random expected(12345);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(seeded.engine().random().range(0, 1000000), expected.range(0, 1000000));
}
