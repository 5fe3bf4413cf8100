// Registration of the protocol tests' fixture component.
#include "ProtoProbe.h"

#include "platform/Registry.h"

namespace roadside::test {

// One function-local vector, built on the first call, is shared by the probes that append to it
// and the tests that read and clear it; the registration below makes the probe's fields and
// operations reachable by name.
std::vector<std::string>& probeTrace() {
    static std::vector<std::string> trace;
    return trace;
}

} // namespace roadside::test

using roadside::test::ProtoProbe;

ROADSIDE_COMPONENT(ProtoProbe, c) {
    c.field("tag", &ProtoProbe::tag)
        .field("count", &ProtoProbe::count)
        .field("money", &ProtoProbe::money)
        .field("speed", &ProtoProbe::speed)
        .field("precise", &ProtoProbe::precise)
        .field("where", &ProtoProbe::where)
        .field("frames", &ProtoProbe::frames)
        .field("other", &ProtoProbe::other)
        .op("Bump", &ProtoProbe::Bump)
        .op("Say", &ProtoProbe::Say);
}
