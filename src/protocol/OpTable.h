#pragma once
// The protocol's ops by name, and the hooks that prepare a session. Any file
// linked into the headless library can add its own, next to its code:
//
//   ROADSIDE_PROTOCOL_OP(ads, session, request) {
//       std::string action;
//       if (auto e = request.text("action", action); !e.empty()) return Reply::error(e);
//       ...
//       return Reply::ok({{"loaded", true}});
//   }
//
//   // Runs in every new session before its scene loads: install local
//   // clients here and hand their ownership to the session.
//   ROADSIDE_SESSION_SETUP(localAds, session) {
//       auto ads = std::make_shared<LocalAdsClient>();
//       session.engine().services().ads = ads.get();
//       session.keep(ads);
//   }
//
// The op name is the identifier (here "ads"). Ops run between frames and must
// not throw; an escaped exception still becomes an error reply.
#include "protocol/Reply.h"
#include "protocol/Request.h"

#include <map>
#include <string>
#include <vector>

namespace roadside::protocol {

class Session;

using OpHandler = Reply (*)(Session&, const Request&);
using SetupHook = void (*)(Session&);

class OpTable {
  public:
    static OpTable& instance();

    void add(const std::string& name, OpHandler handler);
    void addSetup(SetupHook hook) { setups_.push_back(hook); }

    OpHandler find(const std::string& name) const;
    std::vector<std::string> names() const;
    const std::vector<SetupHook>& setups() const { return setups_; }

  private:
    std::map<std::string, OpHandler> ops_;
    std::vector<SetupHook> setups_;
};

bool registerOp(const char* name, OpHandler handler);
bool registerSetup(SetupHook hook);

} // namespace roadside::protocol

#define ROADSIDE_PROTOCOL_OP(name, session, request)                                                         \
    static ::roadside::protocol::Reply roadsideOp_##name(::roadside::protocol::Session& session,             \
                                                         const ::roadside::protocol::Request& request);      \
    [[maybe_unused]] static const bool roadsideOpRegistered_##name =                                         \
        ::roadside::protocol::registerOp(#name, &roadsideOp_##name);                                         \
    static ::roadside::protocol::Reply roadsideOp_##name(                                                    \
        [[maybe_unused]] ::roadside::protocol::Session& session,                                             \
        [[maybe_unused]] const ::roadside::protocol::Request& request)

#define ROADSIDE_SESSION_SETUP(name, session)                                                                \
    static void roadsideSetup_##name(::roadside::protocol::Session& session);                                \
    [[maybe_unused]] static const bool roadsideSetupRegistered_##name =                                      \
        ::roadside::protocol::registerSetup(&roadsideSetup_##name);                                          \
    static void roadsideSetup_##name([[maybe_unused]] ::roadside::protocol::Session& session)
