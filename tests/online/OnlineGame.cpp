/*
 * Steps the game through JSON requests to a protocol session built on a device's two stores, with
 * until() alternating a state query and one frame so that network answers can arrive between them.
 */
#include "online/OnlineGame.h"

#include "backends/online/CurlTransport.h"

#include <chrono>

namespace roadside::test {
namespace {

protocol::Options onlineOptions(const std::string& url, const Device& device, double timeoutSeconds) {
    protocol::Options o;
    auto ms = static_cast<long>(timeoutSeconds * 1000);
    o.servicesStore = [store = device.services] { return store; };
    o.servicesTransport = [url, ms] {
        // The first limit is capped at 3000 ms: the default 8 seconds gives 3000 and 8000, while 1
        // second gives 1000 and 1000.
        return std::make_unique<online::CurlTransport>(url, online::Timeouts{std::min(ms, 3000L), ms});
    };
    return o;
}

} // namespace

std::string url(int port) {
    return "http://127.0.0.1:" + std::to_string(port);
}

OnlineGame::OnlineGame(const std::string& url, const Device& device, double timeoutSeconds)
    : s(onlineOptions(url, device, timeoutSeconds), device.game) {}

nlohmann::json OnlineGame::state() {
    return s.ok({{"op", "services"}, {"action", "state"}});
}

void OnlineGame::frames(int n) {
    s.ok({{"op", "frames"}, {"n", n}});
}

void OnlineGame::call(const char* operation) {
    s.ok({{"op", "call"}, {"object", "Services"}, {"operation", operation}});
}

bool OnlineGame::until(const std::function<bool(const nlohmann::json&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done(state())) return true;
        frames(1);
    }
    // A last look, so the result of the final frame still counts.
    return done(state());
}

} // namespace roadside::test
