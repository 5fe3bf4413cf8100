#pragma once
// Opens links in the desktop's browser through `xdg-open`, started directly
// (no shell) with the address as its single argument.
#include "platform/LinkOpener.h"

#include <sys/types.h>

#include <vector>

namespace roadside {

class SystemLinkOpener final : public LinkOpener {
  public:
    SystemLinkOpener() = default;
    SystemLinkOpener(const SystemLinkOpener&) = delete;
    SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;
    ~SystemLinkOpener() override;

    std::string open(const std::string& url) override;

  private:
    // Collects children that have finished, without waiting for the others.
    void reap();
    std::vector<pid_t> children_;
};

} // namespace roadside
