#pragma once
// The game's own scene in a protocol session whose game-services client is
// the online one, over a libcurl transport to `url`. A device is a pair of
// stores: the saved game and the client's own store; give the same ones to
// a new OnlineGame to restart the game on that device.
#include "support/ProtocolSession.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace roadside::test {

struct Device {
    std::shared_ptr<MemoryStore> game = std::make_shared<MemoryStore>();
    std::shared_ptr<MemoryStore> services = std::make_shared<MemoryStore>();
};

class OnlineGame {
  public:
    OnlineGame(const std::string& url, const Device& device, double timeoutSeconds = 8);

    nlohmann::json state();
    void frames(int n);
    // Runs frames until `done(state)` holds; false when it still does not
    // after a minute of real time (the network answers in real time).
    bool until(const std::function<bool(const nlohmann::json&)>& done);
    std::string status() { return s.get("Services/Status", "text"); }
    void call(const char* operation);

    ProtocolSession s;
};

std::string url(int port);

} // namespace roadside::test
