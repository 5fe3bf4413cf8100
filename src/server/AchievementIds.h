#pragma once
// The game's achievements: the 27 identifiers of the build's settings. A
// report of any other identifier is refused as unknown.
#include <string_view>

namespace roadside::server {

bool knownAchievement(std::string_view id);

} // namespace roadside::server
