/*
 * Takes one line of text to one reply: answer() parses it, handle() moves store messages into the
 * log around the work, and run() looks up the op and calls its handler. Handlers advance the game
 * through runFrames(). Object events they queue wait in pendingEvents_ until the engine calls the
 * pointer hook set in the constructor, which delivers them. Failures in parsing or in a handler
 * come back as error replies.
 */
#include "protocol/Session.h"

#include "protocol/JsonNumbers.h"
#include "protocol/OpTable.h"

#include <cmath>

namespace roadside::protocol {
namespace {

std::string knownOps() {
    std::string out;
    for (const std::string& n : OpTable::instance().names())
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string plainMessage(const char* what) {
    // Only text that begins with "[json." loses its prefix, so messages from other exceptions pass
    // through whole, even when they contain "] ".
    std::string m = what;
    if (auto close = m.find("] "); m.rfind("[json.", 0) == 0 && close != std::string::npos)
        m = m.substr(close + 2);
    return m;
}

} // namespace

Session::Session(const Options& options, std::shared_ptr<PreferenceStore> store, SceneData scene)
    : options_(options), store_(std::move(store)), noticeSources_{store_.get()},
      engine_(std::make_unique<Engine>(*store_, options.seed)) {
    engine_->input().setScreenSize(options_.screen);
    engine_->addPointerHook([this] { deliverObjectEvents(); });
    if (options_.now) {
        const std::int64_t start = *options_.now;
        const Clock* clock = &engine_->clock();
        // Whole game seconds are added to the start: with start 1000 and 2.7 s on the game clock,
        // the wall clock reads 1002.
        engine_->wallClock().setSource(
            [start, clock] { return start + static_cast<std::int64_t>(std::floor(clock->preciseTime())); });
    }
    // Hooks run on a session whose engine exists but whose scene is not loaded, so clients they
    // install are in place when load() creates the components.
    for (SetupHook hook : OpTable::instance().setups())
        hook(*this);
    startError_ = engine_->load(std::move(scene));
}

Session::~Session() {
    // The engine goes first, while every other member is still alive. By default, members declared
    // after it, such as pendingEvents_, would be destroyed before it.
    engine_.reset();
}

long long Session::runFrames(long long n) {
    const float dt = options_.frameTime();
    for (long long i = 0; i < n; ++i) {
        // Asked before the frame, so i counts finished frames and a stop that is already pending
        // returns 0.
        if (stopping()) return i;
        engine_->frame(dt);
    }
    return n;
}

Reply Session::clockReply() {
    return Reply::ok(
        {{"time", floatJson(engine_->clock().time())}, {"frame", engine_->clock().frameCount()}});
}

void Session::movePointer(Vec2 p) {
    // A finger, like the other front ends' pointers: the game sees it only
    // while the button is down, so a move alone enters nothing.
    pointer_ = p;
    engine_->input().queueMove(p);
}

void Session::queueObjectEvent(std::uint64_t objectId, ObjectEvent event) {
    pendingEvents_.push_back({objectId, event});
}

void Session::deliverObjectEvents() {
    std::vector<PendingEvent> events;
    // The queue is emptied before any hook runs: an event queued by a hook waits for the next
    // delivery and cannot disturb this loop.
    events.swap(pendingEvents_);
    for (const PendingEvent& e : events) {
        // Events carry an id, not a pointer, because the object may vanish between queueing and
        // delivery, or through an earlier event in this batch.
        GameObject* o = scene().byId(e.objectId);
        if (!o || o->destroyed()) continue;
        // A snapshot: a hook may add components to its own object.
        std::vector<Component*> targets;
        for (auto& c : o->components())
            if (c->enabled && c->started()) targets.push_back(c.get());
        auto each = [&](void (Component::*hook)()) {
            for (Component* c : targets)
                (c->*hook)();
        };
        switch (e.event) {
        case ObjectEvent::Press:
            pressedId_ = e.objectId;
            each(&Component::onPress);
            break;
        case ObjectEvent::Release:
            each(&Component::onRelease);
            // Press 7 then release 7 gives onRelease and then onClick; press 7 then release 8
            // gives only onRelease. Either release clears the remembered press.
            if (pressedId_ == e.objectId) each(&Component::onClick);
            pressedId_ = 0;
            break;
        case ObjectEvent::Enter:
            each(&Component::onPointerEnter);
            break;
        case ObjectEvent::Over:
            each(&Component::onPointerOver);
            break;
        case ObjectEvent::Exit:
            each(&Component::onPointerExit);
            break;
        }
    }
}

void Session::takeStoreNotices() {
    for (PreferenceStore* store : noticeSources_) {
        const std::string text = store->takeNotice();
        // Splits at newlines: "ab\nc\n" keeps "ab", then "c", and stops with at equal to the size,
        // so a final newline adds no empty entry.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t nl = text.find('\n', at);
            if (nl == std::string::npos) nl = text.size();
            engine_->log().keep(text.substr(at, nl - at));
            at = nl + 1;
        }
    }
}

Reply Session::handle(const nlohmann::json& request) {
    // What the stores said since the last request comes before what this
    // one does.
    takeStoreNotices();
    Reply reply = run(request);
    // The second pass logs what this request made the stores say before its reply goes out.
    takeStoreNotices();
    return reply;
}

Reply Session::run(const nlohmann::json& request) {
    if (!request.is_object())
        return Reply::error("expected a JSON object such as {\"op\":\"frames\",\"n\":1}");
    auto op = request.find("op");
    if (op == request.end()) return Reply::error("'op' is missing (ops: " + knownOps() + ")");
    if (!op->is_string()) return Reply::error("'op' must be a string (ops: " + knownOps() + ")");
    const std::string name = op->get<std::string>();
    OpHandler handler = OpTable::instance().find(name);
    if (!handler) return Reply::error("unknown op '" + name + "' (ops: " + knownOps() + ")");
    try {
        // Request only refers to the JSON, so a handler must not keep it past its return. What a
        // handler changed before throwing is not rolled back here.
        return handler(*this, Request(request));
    } catch (const std::exception& e) {
        return Reply::error("op '" + name + "' failed: " + plainMessage(e.what()));
    }
}

std::string Session::answer(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A blank line still gets a reply, so replies stay matched one to one with input lines.
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        return Reply::error("empty line: expected one JSON object per line").line();
    nlohmann::json request;
    try {
        request = nlohmann::json::parse(line);
    } catch (const nlohmann::json::exception& e) {
        return Reply::error("not valid JSON: " + plainMessage(e.what())).line();
    }
    return handle(request).line();
}

} // namespace roadside::protocol
