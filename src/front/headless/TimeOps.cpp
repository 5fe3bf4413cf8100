// frames, seconds: the only ops that run frames of their own accord.
#include "front/headless/OpTable.h"
#include "front/headless/Session.h"

#include <cmath>

namespace roadside::headless {

ROADSIDE_PROTOCOL_OP(frames, session, request) {
    long long n = 0;
    if (auto e = request.integer("n", n, 0, session.options().maxFramesPerOp); !e.empty())
        return Reply::error(e);
    session.runFrames(n);
    return session.clockReply();
}

// Runs frames until the game clock has advanced by at least s seconds (to a
// microsecond, so 1 s at 50 fps is 50 frames despite float frame times).
ROADSIDE_PROTOCOL_OP(seconds, session, request) {
    float s = 0;
    if (auto e = request.number("s", s); !e.empty()) return Reply::error(e);
    const long long limit = session.options().maxFramesPerOp;
    if (s < 0 || static_cast<double>(s) * session.options().fps > static_cast<double>(limit))
        return Reply::error("'s' must be a number of seconds in 0.." +
                            std::to_string(static_cast<double>(limit) / session.options().fps));
    const Clock& clock = session.engine().clock();
    const double end = clock.preciseTime() + s - 1e-6;
    for (long long i = 0; i <= limit && clock.preciseTime() < end; ++i)
        session.runFrames(1);
    return session.clockReply();
}

} // namespace roadside::headless
