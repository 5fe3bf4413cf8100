/*
 * Runs a protocol session inside the test process and turns bad replies into test failures. The
 * public constructor and fixture both lead to the private constructor, which builds the session
 * over a shared store and keeps the options and scene for restart. Requests pass through send; ok
 * adds the success check, and get and set build on ok.
 */
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

namespace roadside::test {
namespace {

SceneData readScene(const std::string& path) {
    SceneData data;
    auto e = SceneData::read(path, data);
    EXPECT_EQ(e, "") << "the scene does not read";
    return data;
}

// Sessions of the tests read the game's data from the source tree.
protocol::Options withAssets(protocol::Options options) {
    if (options.assetDir.empty()) options.assetDir = ROADSIDE_ASSET_DIR;
    return options;
}

} // namespace

// The asset folder has to be filled in before scene() is asked for its path. The second withAssets
// in the other constructor then finds it set.
ProtocolSession::ProtocolSession(protocol::Options options, std::shared_ptr<MemoryStore> store)
    : ProtocolSession(withAssets(options), std::move(store), readScene(withAssets(options).scene())) {}

ProtocolSession::ProtocolSession(protocol::Options options, std::shared_ptr<MemoryStore> store,
                                 SceneData data)
    : options_(withAssets(std::move(options))),
      store_(store ? std::move(store) : std::make_shared<MemoryStore>()), data_(data) {
    // data_ has taken its copy before data is moved away here, which leaves restart() a scene to
    // load.
    session_ = std::make_unique<protocol::Session>(options_, store_, std::move(data));
    session_->engine().log().setEcho(false);
    EXPECT_EQ(session_->startError(), "") << "the scene does not load";
}

ProtocolSession ProtocolSession::fixture(const std::string& sceneJson, protocol::Options options) {
    SceneData data;
    auto e = SceneData::parse(sceneJson, "fixture", data);
    EXPECT_EQ(e, "") << "the fixture scene does not parse";
    return ProtocolSession(std::move(options), nullptr, std::move(data));
}

// Both sessions share one store object, so the new one sees what this one saved, and this one
// stays usable.
ProtocolSession ProtocolSession::restart() const {
    return ProtocolSession(options_, store_, data_);
}

nlohmann::json ProtocolSession::send(const std::string& line) {
    std::string reply = session_->answer(line);
    // Parsing without exceptions lets the failure below show the raw reply.
    nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << "reply is not JSON: " << reply;
    EXPECT_EQ(reply.find('\n'), std::string::npos) << "reply spans lines: " << reply;
    return parsed;
}

nlohmann::json ProtocolSession::ok(const nlohmann::json& request) {
    nlohmann::json r = send(request);
    // A reply lacking "ok" counts as failed.
    EXPECT_EQ(r.value("ok", false), true) << request.dump() << " -> " << r.dump();
    return r;
}

nlohmann::json ProtocolSession::get(const std::string& object, const std::string& field,
                                    const std::string& component) {
    nlohmann::json req = {{"op", "get"}, {"object", object}, {"field", field}};
    if (!component.empty()) req["component"] = component;
    return ok(req).value("value", nlohmann::json());
}

void ProtocolSession::set(const std::string& object, const std::string& field, const nlohmann::json& value,
                          const std::string& component) {
    nlohmann::json req = {{"op", "set"}, {"object", object}, {"field", field}, {"value", value}};
    if (!component.empty()) req["component"] = component;
    ok(req);
}

} // namespace roadside::test
