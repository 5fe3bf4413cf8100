#pragma once
// Player names are shown to other players: 1 to 32 characters of valid
// UTF-8, no control or invisible formatting characters (which could hide
// or reorder text), not blank. They are stored and returned as given.
#include <string>
#include <string_view>

namespace roadside::server {

// "" when `name` is acceptable, otherwise what is wrong with it.
std::string checkPlayerName(std::string_view name);

} // namespace roadside::server
