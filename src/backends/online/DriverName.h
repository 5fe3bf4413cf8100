#pragma once
// The name a new player starts with when the device has none to give: a
// word and four digits ("Driver 4821"), so two new players on one
// leaderboard can tell their rows apart. The player can change it.
#include <cstdint>
#include <string>

namespace roadside::online {

// "Driver 1000" .. "Driver 9999", from any 32-bit draw.
std::string driverName(std::uint32_t draw);
// From the system's random source.
std::string newDriverName();

} // namespace roadside::online
