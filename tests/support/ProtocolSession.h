#pragma once
// An automation-protocol session in this process, for scenario tests: the
// same Session the headless binary runs, over an in-memory store, with the
// game's log kept quiet (read it with the "log" op).
//
//   test::ProtocolSession s;                                  // the game's first scene
//   s.ok({{"op", "frames"}, {"n", 60}});                      // fails the test unless ok
//   auto r = s.send(R"({"op":"get","object":"PriceUI","field":"priceGas"})");
//   EXPECT_EQ(s.get("PriceUI", "priceGas"), 1);               // "component" optional
//   s.set("PriceUI", "myMoney", 5000);
//   test::ProtocolSession restarted = s.restart();            // a new process, same store
//   auto f = test::ProtocolSession::fixture(R"({"objects":[{"name":"A"}]})");
//
// Options (seed, fps, screen) go to the constructor; send() takes a line of
// text (sent as is, malformed or not) or a JSON request.
#include "platform/MemoryStore.h"
#include "protocol/Session.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace roadside::test {

class ProtocolSession {
  public:
    explicit ProtocolSession(protocol::Options options = {}, std::shared_ptr<MemoryStore> store = nullptr);
    // A session over a scene given as JSON text (no includes).
    static ProtocolSession fixture(const std::string& sceneJson, protocol::Options options = {});

    // The reply to one line, parsed.
    nlohmann::json send(const std::string& line);
    nlohmann::json send(const char* line) { return send(std::string(line)); }
    nlohmann::json send(const nlohmann::json& request) { return send(request.dump()); }
    // Sends and adds a test failure (with the request and reply) unless ok.
    nlohmann::json ok(const nlohmann::json& request);

    // Shortcuts for get/set; an empty component means "any that has it".
    nlohmann::json get(const std::string& object, const std::string& field,
                       const std::string& component = "");
    void set(const std::string& object, const std::string& field, const nlohmann::json& value,
             const std::string& component = "");

    // A new session over the same store and options, as a restarted game.
    ProtocolSession restart() const;

    protocol::Session& session() { return *session_; }
    Engine& engine() { return session_->engine(); }
    MemoryStore& store() { return *store_; }
    const std::string& startError() const { return session_->startError(); }

  private:
    ProtocolSession(protocol::Options options, std::shared_ptr<MemoryStore> store, SceneData data);

    protocol::Options options_;
    std::shared_ptr<MemoryStore> store_;
    std::unique_ptr<protocol::Session> session_;
    SceneData data_;
};

} // namespace roadside::test
