// Reference fields whose target has been destroyed: the protocol reads them
// as null, and the components that hold them carry on without it.
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

using namespace roadside;
using nlohmann::json;

namespace {

// "Puff" removes itself 0.1 s after it starts; "Holder" points at it (and at
// its child) from fields of several kinds, each of which its component
// follows: buttonShop moves myCam every frame, the lever plays the audio
// source of m_Camera on a press, the button calls an operation of its target
// on a click. "Stays" is never destroyed.
const char* kScene = R"({"objects":[
  {"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},
  {"name":"Puff","components":[{"type":"destructionTime","destrTime":0.1},{"type":"AudioSource"}],
   "children":[{"name":"Kid"}]},
  {"name":"Stays","components":[{"type":"AudioSource"}]},
  {"name":"Holder","hit":[-1,-1,2,2],"components":[
     {"type":"ProtoProbe","tag":"holder","other":"Puff/Kid"},
     {"type":"buttonShop","myCam":"Puff","numberMenu":1,"speedTransform":1},
     {"type":"leverAudio","m_Camera":"Puff"},
     {"type":"Button","target":"Puff#AudioSource","operation":"Play"}]}
]})";

struct RefField {
    const char* component;
    const char* field;
    const char* live; // the reply while the target lives
};
const RefField kFields[] = {
    {"ProtoProbe", "other", "Puff/Kid"},
    {"buttonShop", "myCam", "Puff"},
    {"leverAudio", "m_Camera", "Puff"},
    {"Button", "target", "Puff#AudioSource"},
};

} // namespace

TEST(DestroyedReferences, ReadAsNullThroughTheProtocolOnceTheTargetIsGone) {
    auto s = test::ProtocolSession::fixture(kScene);
    s.ok({{"op", "frames"}, {"n", 1}});
    for (const RefField& f : kFields)
        EXPECT_EQ(s.get("Holder", f.field, f.component), f.live) << f.component << "." << f.field;

    s.ok({{"op", "seconds"}, {"s", 0.2}});
    ASSERT_FALSE(s.ok({{"op", "object"}, {"object", "Puff"}})["exists"]);
    for (const RefField& f : kFields)
        EXPECT_EQ(s.get("Holder", f.field, f.component), nullptr) << f.component << "." << f.field;

    // The components follow their fields again (frames, a press, a click)
    // and skip what is gone; the holder's own object is untouched.
    s.ok({{"op", "seconds"}, {"s", 0.2}});
    s.ok({{"op", "event"}, {"object", "Holder"}, {"event", "press"}});
    s.ok({{"op", "click"}, {"object", "Holder"}});
    EXPECT_TRUE(s.ok({{"op", "object"}, {"object", "Holder"}})["exists"]);

    // A field set again points at a live object as before.
    s.set("Holder", "m_Camera", "Stays", "leverAudio");
    EXPECT_EQ(s.get("Holder", "m_Camera", "leverAudio"), "Stays");
    // A refused set leaves it so.
    json r = s.send({{"op", "set"},
                     {"object", "Holder"},
                     {"component", "leverAudio"},
                     {"field", "m_Camera"},
                     {"value", "Puff"}});
    EXPECT_EQ(r.value("ok", true), false) << r.dump();
    EXPECT_EQ(s.get("Holder", "m_Camera", "leverAudio"), "Stays");
}

TEST(DestroyedReferences, AReloadGivesTheNewSceneItsOwnLiveReferences) {
    auto s = test::ProtocolSession::fixture(kScene);
    s.ok({{"op", "frames"}, {"n", 1}});
    s.set("Holder", "other", "Stays", "ProtoProbe");
    s.engine().requestReload();
    s.ok({{"op", "frames"}, {"n", 1}});
    ASSERT_EQ(s.engine().reloads(), 1);
    // What the scene data sets, resolved in the new scene; the value set
    // during play went with the old one.
    for (const RefField& f : kFields)
        EXPECT_EQ(s.get("Holder", f.field, f.component), f.live) << f.component << "." << f.field;
    s.ok({{"op", "seconds"}, {"s", 0.2}});
    for (const RefField& f : kFields)
        EXPECT_EQ(s.get("Holder", f.field, f.component), nullptr) << f.component << "." << f.field;
}
