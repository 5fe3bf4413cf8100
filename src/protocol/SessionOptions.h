#pragma once
// The settings of a protocol session: seed, screen, frame rate, scene, the
// store, the clock and the game-services client. The headless command line
// fills them (front/headless/Options.h); the web page and the tests set them
// in code.
#include "platform/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace roadside {
class PreferenceStore;
}
namespace roadside::online {
class HttpTransport;
}

namespace roadside::protocol {

struct Options {
    std::uint64_t seed = 1;
    std::string storePath; // "" with the in-memory store
    // Opens the store of the session's local game-services client; in
    // memory when unset. The headless front end keeps it beside --store.
    std::function<std::shared_ptr<PreferenceStore>()> servicesStore;
    // --services as given (the setting decides without it) and the total
    // timeout of one request to that server.
    std::optional<std::string> services;
    double servicesTimeout = 8;
    // Makes the transport of the online game-services client; the local
    // provider serves while it is unset.
    std::function<std::unique_ptr<online::HttpTransport>()> servicesTransport;
    // The wall clock at the start, whole seconds since 1970 (UTC); it then
    // moves with the game clock, so a session that waits between requests
    // was not away. Unset: the system clock (the web page's).
    std::optional<std::int64_t> now;
    Vec2 screen{1080, 1920};
    float fps = 60;
    // The game's data folder (scene, fonts, music notes, texts), found by the
    // front end at start.
    std::string assetDir;
    std::string scenePath; // "" for the game's first scene in assetDir
    // Most frames one op may run, so a typo cannot stall a session for hours.
    long long maxFramesPerOp = 10'000'000;
    // Asked before each frame: true (a stop signal came) ends a long op
    // there, so the game saves and exits at once instead of after it.
    std::function<bool()> stopRequested;

    float frameTime() const { return 1.0f / fps; }
    std::string scene() const { return scenePath.empty() ? assetDir + "/scene/main.json" : scenePath; }
};

} // namespace roadside::protocol
