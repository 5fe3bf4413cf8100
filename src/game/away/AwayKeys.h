#pragma once
// The saved keys of the time away: when the game was last seen (whole
// seconds since 1970, UTC, as text) and the "EARN WHILE AWAY" lever (1 on,
// 0 off; on in a new game).
namespace roadside::away {

inline constexpr const char* kLastSeen = "lastSeenUtc";
inline constexpr const char* kLever = "earnWhileAway";
inline constexpr int kLeverDefault = 1;

} // namespace roadside::away
