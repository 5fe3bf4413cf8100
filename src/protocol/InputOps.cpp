// pointer, down, up, tap, touches: real input at pixels (origin bottom left,
// y up), latched at the start of the next frame. event, click: pointer
// events for one object's components only.
#include "platform/GameObject.h"
#include "protocol/OpTable.h"
#include "protocol/Session.h"
#include "protocol/Target.h"

#include <limits>

namespace roadside::protocol {
namespace {

// Reads "x" and "y"; when both are absent and optional, keeps `out`.
std::string readPixel(const Request& request, Vec2& out, bool optional) {
    // The default is kept only when both are absent; one alone goes on to the reads of both
    // numbers.
    if (optional && !request.has("x") && !request.has("y")) return "";
    // If "y" fails, out.x may already be overwritten, so callers pass a local and drop it on
    // error.
    if (auto e = request.number("x", out.x); !e.empty()) return e;
    return request.number("y", out.y);
}

// Queues one half of a press without running a frame: the caller must step the game for it to take
// effect. Without a position it happens where the session's pointer is.
Reply button(Session& session, const Request& request, bool down) {
    Vec2 p = session.pointer();
    if (auto e = readPixel(request, p, true); !e.empty()) return Reply::error(e);
    // By now readPixel has read both numbers, so testing "x" alone is enough.
    if (request.has("x")) session.movePointer(p);
    if (down)
        session.engine().input().queueDown(p);
    else
        session.engine().input().queueUp(p);
    return Reply::ok();
}

// The object of an event or click, which must be live to take one.
std::string eventTarget(Session& session, const Request& request, GameObject*& out) {
    Target t;
    if (auto e = requireTarget(session.scene(), request, t); !e.empty()) return e;
    if (!t.object->activeInHierarchy())
        return "'" + t.object->path() + "' is inactive: it takes no pointer events";
    out = t.object;
    return "";
}

} // namespace

// Moves the pointer without pressing; unlike down and up, it needs a position.
ROADSIDE_PROTOCOL_OP(pointer, session, request) {
    Vec2 p;
    if (auto e = readPixel(request, p, false); !e.empty()) return Reply::error(e);
    session.movePointer(p);
    return Reply::ok();
}

ROADSIDE_PROTOCOL_OP(down, session, request) {
    return button(session, request, true);
}

ROADSIDE_PROTOCOL_OP(up, session, request) {
    return button(session, request, false);
}

// Runs two frames, one for the press and one for the release, so the game sees the button held for
// a frame. The reply gives the clock after both.
ROADSIDE_PROTOCOL_OP(tap, session, request) {
    Vec2 p;
    if (auto e = readPixel(request, p, false); !e.empty()) return Reply::error(e);
    session.movePointer(p);
    session.engine().input().queueDown(p);
    session.runFrames(1);
    session.engine().input().queueUp(p);
    session.runFrames(1);
    return session.clockReply();
}

ROADSIDE_PROTOCOL_OP(touches, session, request) {
    long long n = 0;
    // The upper limit keeps the cast to int below from overflowing.
    if (auto e = request.integer("n", n, 0, std::numeric_limits<int>::max()); !e.empty())
        return Reply::error(e);
    session.engine().input().setTouchCount(static_cast<int>(n));
    return Reply::ok();
}

// Delivers a single event and runs the one frame that handles it. A press sent this way stays
// without a release until the caller sends one.
ROADSIDE_PROTOCOL_OP(event, session, request) {
    static const std::pair<const char*, ObjectEvent> kinds[] = {{"press", ObjectEvent::Press},
                                                                {"release", ObjectEvent::Release},
                                                                {"enter", ObjectEvent::Enter},
                                                                {"over", ObjectEvent::Over},
                                                                {"exit", ObjectEvent::Exit}};
    std::string kind;
    if (auto e = request.text("event", kind); !e.empty()) return Reply::error(e);
    const ObjectEvent* event = nullptr;
    for (auto& [n, k] : kinds)
        if (kind == n) event = &k;
    if (!event)
        return Reply::error("'event' must be press, release, enter, over or exit, not '" + kind + "'");
    GameObject* o = nullptr;
    if (auto e = eventTarget(session, request, o); !e.empty()) return Reply::error(e);
    session.queueObjectEvent(o->id(), *event);
    session.runFrames(1);
    return session.clockReply();
}

// Sends press and release in separate frames, with no enter or exit around them.
ROADSIDE_PROTOCOL_OP(click, session, request) {
    GameObject* o = nullptr;
    if (auto e = eventTarget(session, request, o); !e.empty()) return Reply::error(e);
    // The id is taken before any frame runs: handling the press may destroy the object, and the
    // pointer must not be used after that.
    const std::uint64_t id = o->id();
    session.queueObjectEvent(id, ObjectEvent::Press);
    session.runFrames(1);
    session.queueObjectEvent(id, ObjectEvent::Release);
    session.runFrames(1);
    return session.clockReply();
}

} // namespace roadside::protocol
