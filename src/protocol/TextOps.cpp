// type: the keys of a line of text the game asked for (a name, a link
// code), as the desktop's keyboard or the page's input would bring them.
//   {"op":"type","text":"Ana"}                  characters, appended
//   {"op":"type","key":"enter"|"backspace"|"escape"}
// Both may come in one request (the text first). The reply says whether
// the game is asking ("asking") and what is typed so far ("text"); an
// answer reaches the game at the start of the next frame.
#include "protocol/OpTable.h"
#include "protocol/Session.h"

#include <string>

namespace roadside::protocol {

ROADSIDE_PROTOCOL_OP(type, session, request) {
    TextEntry& entry = session.engine().textEntry();
    std::string text, key;
    if (auto e = request.optionalText("text", text); !e.empty()) return Reply::error(e);
    if (auto e = request.optionalText("key", key); !e.empty()) return Reply::error(e);
    if (!key.empty() && key != "enter" && key != "backspace" && key != "escape")
        return Reply::error("'key' must be one of enter, backspace, escape");
    if ((!text.empty() || !key.empty()) && !entry.open()) return Reply::error("the game asks for no text");
    entry.type(text);
    if (key == "backspace") entry.backspace();
    if (key == "enter") entry.submit();
    if (key == "escape") entry.cancel();
    return Reply::ok({{"asking", entry.open()}, {"text", entry.text()}});
}

} // namespace roadside::protocol
