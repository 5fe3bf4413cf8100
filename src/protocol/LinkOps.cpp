// Links in the headless game: every session gets a recording link opener, so
// link buttons open nothing on the machine; the "links" op lists what they
// asked to open.
#include "platform/Engine.h"
#include "platform/RecordingLinkOpener.h"
#include "protocol/OpTable.h"
#include "protocol/Session.h"

#include <memory>

namespace roadside::protocol {

ROADSIDE_SESSION_SETUP(recordingLinks, session) {
    auto links = std::make_shared<RecordingLinkOpener>();
    session.engine().services().links = links.get();
    session.keep(links);
}

// {"op":"links"} -> {"ok":true,"opened":["https://...", ...]}
ROADSIDE_PROTOCOL_OP(links, session, request) {
    auto* links = dynamic_cast<RecordingLinkOpener*>(session.engine().services().links);
    if (!links) return Reply::error("this session has no recording link opener");
    return Reply::ok({{"opened", links->opened}});
}

} // namespace roadside::protocol
