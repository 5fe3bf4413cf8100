// away: runs an absence now, as a start after it would.
#include "game/away/awayEarnings.h"
#include "protocol/OpTable.h"
#include "protocol/Session.h"

namespace roadside::protocol {

// {"op":"away","seconds":7200} -> {"ok":true,"seconds":7200,"money":...,"cars":...}:
// the seconds that counted (0 under a minute or with the lever off, at most
// the cap) and what the station earned in them.
ROADSIDE_PROTOCOL_OP(away, session, request) {
    long long seconds = 0;
    if (auto e = request.integer("seconds", seconds, 0, 100LL * 365 * 24 * 3600); !e.empty())
        return Reply::error(e);
    for (Component* c : session.scene().liveComponents())
        if (auto* a = dynamic_cast<awayEarnings*>(c)) {
            std::int64_t counted = 0;
            const away::Earnings e = a->runAbsence(seconds, &counted);
            return Reply::ok({{"seconds", counted}, {"money", e.money}, {"cars", e.cars}});
        }
    return Reply::error("the scene has no awayEarnings");
}

} // namespace roadside::protocol
