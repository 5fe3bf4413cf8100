#pragma once
// Links of the web build: a new tab opened with noopener, so the page it
// shows cannot reach back into the game. Only http(s) addresses open.
#include "platform/LinkOpener.h"

namespace roadside::web {

class PageLinks final : public LinkOpener {
  public:
    std::string open(const std::string& url) override;
};

} // namespace roadside::web
