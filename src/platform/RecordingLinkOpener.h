#pragma once
// A link opener that only records what it was asked to open (tests and the
// headless game).
#include "platform/LinkOpener.h"

#include <string>
#include <vector>

namespace roadside {

class RecordingLinkOpener final : public LinkOpener {
  public:
    std::string open(const std::string& url) override {
        if (!isWebLink(url)) return "not an http(s) address";
        opened.push_back(url);
        return "";
    }
    std::vector<std::string> opened;
};

} // namespace roadside
