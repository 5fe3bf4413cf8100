#pragma once
// A fixture component for the protocol tests: fields of every kind the
// protocol converts, two operations, and a trace of the hooks it receives.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roadside::test {

// "tag:hook" lines, in order; tests clear it.
std::vector<std::string>& probeTrace();

class ProtoProbe final : public Component {
  public:
    std::string tag = "probe";
    int count = 0;
    std::int64_t money = 0;
    float speed = 0.5f;
    double precise = 0.1;
    Vec3 where;
    bool frames = false; // also trace update and fixedUpdate
    ObjectRef<GameObject> other;

    void Bump() { ++count; }
    void Say() { log().write(tag + " says hi"); }

    void onPress() override { note("press"); }
    void onRelease() override { note("release"); }
    void onClick() override { note("click"); }
    void onPointerEnter() override { note("enter"); }
    void onPointerOver() override { note("over"); }
    void onPointerExit() override { note("exit"); }
    void update() override {
        if (frames) note(input().buttonDown() ? "update+down" : "update");
    }
    void fixedUpdate() override {
        if (frames) note("fixed");
    }
    void note(const char* what) { probeTrace().push_back(tag + ":" + what); }
};

// Camera at the origin (screen centre = world origin, 192 px per unit on
// the default 1080x1920 screen), a pad under the centre, two boxes (one
// inactive) and an inactive object with a hit area.
inline const char* kProbeScene = R"({"objects":[
  {"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},
  {"name":"Pad","hit":[-1,-1,2,2],"components":[
     {"type":"ProtoProbe","tag":"pad"},{"type":"TextLabel","text":"hi","fontSize":1.5}]},
  {"name":"Box","position":[3,0.5,0],"scale":[2,2,1],"components":[
     {"type":"ProtoProbe","tag":"box"},{"type":"SpriteRenderer","sprite":"box_0","color":[1,0,0,0.5]}],
   "children":[{"name":"Lid","position":[0,1,0]}]},
  {"name":"Box","active":false,"components":[{"type":"ProtoProbe","tag":"box2"}]},
  {"name":"Hidden","active":false,"hit":[-1,-1,2,2],"components":[{"type":"ProtoProbe","tag":"hidden"}]}
]})";

} // namespace roadside::test
