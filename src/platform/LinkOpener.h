#pragma once
// Opens an outside address in the system browser. Only absolute http(s)
// addresses are opened; anything else is refused with a message.
#include <string>
#include <string_view>

namespace roadside {

class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // Returns "" when the browser was asked to open the address, else why not.
    virtual std::string open(const std::string& url) = 0;
};

// True for "http://host..." or "https://host..." (scheme in any case) with a
// non-empty host and no spaces, quotes, backslashes or control characters.
bool isWebLink(std::string_view url);

} // namespace roadside
