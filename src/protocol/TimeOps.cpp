// frames, seconds: the only ops that run frames of their own accord.
#include "protocol/OpTable.h"
#include "protocol/Session.h"

#include <cmath>

namespace roadside::protocol {
namespace {

// A stop signal ended the op early: the reply says how far it got.
Reply stopped(Session& session, long long ran, long long asked) {
    std::string what = "stopped by a signal after " + std::to_string(ran) + " frames";
    if (asked >= 0) what += " of " + std::to_string(asked);
    Reply r = Reply::error(what);
    const Reply clock = session.clockReply();
    r.body["time"] = clock.body["time"];
    r.body["frame"] = clock.body["frame"];
    return r;
}

} // namespace

ROADSIDE_PROTOCOL_OP(frames, session, request) {
    long long n = 0;
    if (auto e = request.integer("n", n, 0, session.options().maxFramesPerOp); !e.empty())
        return Reply::error(e);
    if (long long ran = session.runFrames(n); ran < n) return stopped(session, ran, n);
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
        if (session.runFrames(1) == 0) return stopped(session, i, -1);
    return session.clockReply();
}

} // namespace roadside::protocol
