#pragma once
// Link codes: what a player reads off one device and types on another to
// give it a token of the same player. Eight characters of an alphabet
// without look-alikes (no 0/O, 1/I/L), shown as two groups of four
// ("ABCD-2345"); kept only as a hash, valid for kLinkCodeSeconds, used once.
// Their few bits are guarded by the short life and by a cap on wrong codes
// per address.
#include <optional>
#include <string>
#include <string_view>

namespace roadside::server {

inline constexpr int kLinkCodeSeconds = 600;
inline constexpr std::string_view kLinkCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// A new code, as shown: "ABCD-2345".
std::string newLinkCode();

// The code's eight characters as typed by a player: case, the dash and
// spaces do not matter. Nothing for text that cannot be a code.
std::optional<std::string> readLinkCode(std::string_view typed);

} // namespace roadside::server
