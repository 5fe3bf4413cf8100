#pragma once
// The game-services API under /api/v1, and /healthz: JSON in and out,
// bearer tokens, one storage transaction per request. Every failure is a
// status with {"error": "..."}. The routes are the table in Api.cpp.
#include "server/Http.h"
#include "server/RateLimiter.h"
#include "server/Router.h"
#include "server/Storage.h"

#include <nlohmann/json.hpp>

namespace roadside::server {

class Api {
  public:
    // `wrongCodes` counts the wrong link codes of each client address
    // (kWrongCodesPerMinute): guessing stops after a few.
    Api(Storage& storage, RateLimiter& byAddress, RateLimiter& byToken, RateLimiter& wrongCodes)
        : storage_(storage), byAddress_(byAddress), byToken_(byToken), wrongCodes_(wrongCodes) {}

    // True for the paths this class answers (everything under /api/ and /healthz).
    static bool owns(std::string_view path);
    Reply handle(const Request& request);

    // One row of the route table: the handler, and whether the per-address
    // limit counts its requests.
    struct Endpoint {
        Reply (Api::*handler)(const Request&, const PathParams&);
        bool limited = true;
    };

  private:
    // `pattern` is set to the route's pattern, for logs and metrics.
    Reply route(const Request& request, std::string& pattern);
    // The hash of the request's bearer token (a 401 when there is none),
    // made before the storage work: a write's hashing stays off the writer.
    static std::string tokenHash(const Request& request);
    PlayerRecord authenticate(Transaction& tx, const std::string& hash);

    Reply health(const Request&, const PathParams&);
    Reply createPlayer(const Request&, const PathParams&);
    Reply postScore(const Request&, const PathParams&);
    Reply leaderboard(const Request&, const PathParams&);
    Reply unlockAchievement(const Request&, const PathParams&);
    Reply me(const Request&, const PathParams&);
    Reply getSave(const Request&, const PathParams&);
    Reply putSave(const Request&, const PathParams&);
    Reply rename(const Request&, const PathParams&);
    Reply makeLinkCode(const Request&, const PathParams&);
    Reply addDevice(const Request&, const PathParams&);
    Reply listDevices(const Request&, const PathParams&);
    Reply removeDevice(const Request&, const PathParams&);
    // GET /me's reply, in the request's transaction.
    nlohmann::json meJson(Transaction& tx, const PlayerRecord& player);

    static const std::vector<Route<Endpoint>>& routes();

    Storage& storage_;
    RateLimiter& byAddress_;
    RateLimiter& byToken_;
    RateLimiter& wrongCodes_;

  public:
    static constexpr int kWrongCodesPerMinute = 10;
};

} // namespace roadside::server
