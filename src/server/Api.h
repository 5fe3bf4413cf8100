#pragma once
// The game-services API under /api/v1, and /healthz: JSON in and out,
// bearer tokens, one storage transaction per request. Every failure is a
// status with {"error": "..."}.
#include "server/Http.h"
#include "server/RateLimiter.h"
#include "server/Storage.h"

namespace roadside::server {

class Api {
  public:
    Api(Storage& storage, RateLimiter& byAddress, RateLimiter& byToken)
        : storage_(storage), byAddress_(byAddress), byToken_(byToken) {}

    // True for the paths this class answers (everything under /api/ and /healthz).
    static bool owns(std::string_view path);
    Reply handle(const Request& request);

  private:
    Reply route(const Request& request);

    Storage& storage_;
    RateLimiter& byAddress_;
    RateLimiter& byToken_;
};

} // namespace roadside::server
