#pragma once
// Which game-services provider a desktop or headless game uses: the server
// named by `--services URL`, kept as the setting "servicesUrl" with the
// game's preferences so later starts use it too; `--services local` clears
// it. Without the option the setting decides; without the setting the local
// provider serves.
#include "platform/PreferenceStore.h"

#include <optional>
#include <string>

namespace roadside::online {

inline constexpr const char* kServicesUrlKey = "servicesUrl";

// The server's address without a trailing slash, or "" for the local
// provider. A malformed address sets `error` and leaves the setting alone.
std::string chooseServicesUrl(PreferenceStore& gameStore, const std::optional<std::string>& option,
                              std::string& error);

// An http:// or https:// address of printable characters, without a query or fragment.
bool validServicesUrl(const std::string& url);

} // namespace roadside::online
