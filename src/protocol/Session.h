#pragma once
// One automation session: the game over a store, driven one request at a
// time. Frames run only when an op asks; each lasts 1/fps seconds of game
// clock. The front end (or a test) feeds lines to answer() and stops when
// quitting() turns true or input ends.
#include "platform/Engine.h"
#include "protocol/Reply.h"
#include "protocol/Request.h"
#include "protocol/SessionOptions.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace roadside::protocol {

enum class ObjectEvent { Press, Release, Enter, Over, Exit };

class Session {
  public:
    // Runs the setup hooks, then builds the scene (creation hooks run).
    // startError() says why the scene would not load.
    Session(const Options& options, std::shared_ptr<PreferenceStore> store, SceneData scene);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& startError() const { return startError_; }

    // Answers one input line (without its newline) with one reply line.
    std::string answer(std::string_view line);
    Reply handle(const nlohmann::json& request);
    bool quitting() const { return quitting_; }
    void requestQuit() { quitting_ = true; }

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    PreferenceStore& store() { return *store_; }
    // A store whose messages (how it opened, damage, a full disk) also go
    // to the log; the session's own store is one from the start.
    void addNoticeSource(PreferenceStore& store) { noticeSources_.push_back(&store); }
    // Moves the stores' messages not told yet into the log.
    void takeStoreNotices();
    const Options& options() const { return options_; }

    // Runs n frames (n within the per-op limit, checked by the caller).
    // Runs n frames, fewer when a stop is requested; returns how many ran.
    long long runFrames(long long n);
    // True once Options::stopRequested says so.
    bool stopping() const { return options_.stopRequested && options_.stopRequested(); }
    // {"ok":true,"time":...,"frame":...} after frames ran.
    Reply clockReply();

    // The primary pointer as the protocol last placed it.
    Vec2 pointer() const { return pointer_; }
    void movePointer(Vec2 p);

    // Delivers an event to the components of one object in the next frame,
    // right after the real pointer events. A release after a press of the
    // same object also delivers the click, as a real release would.
    void queueObjectEvent(std::uint64_t objectId, ObjectEvent event);

    // Keeps something alive as long as the session (local clients that
    // setup hooks install into engine().services()).
    void keep(std::shared_ptr<void> thing) { kept_.push_back(std::move(thing)); }

  private:
    void deliverObjectEvents();
    Reply run(const nlohmann::json& request);

    Options options_;
    // Declared first so they outlive the engine and its components.
    std::vector<std::shared_ptr<void>> kept_;
    std::shared_ptr<PreferenceStore> store_;
    std::vector<PreferenceStore*> noticeSources_;
    std::unique_ptr<Engine> engine_;
    std::string startError_;
    bool quitting_ = false;
    Vec2 pointer_;
    struct PendingEvent {
        std::uint64_t objectId;
        ObjectEvent event;
    };
    std::vector<PendingEvent> pendingEvents_;
    std::uint64_t pressedId_ = 0;
};

} // namespace roadside::protocol
