#pragma once
// Saturating integer steps for the game's money and counters: where a sum of
// 32- or 64-bit values would leave its range it stops at the limit instead
// of wrapping (signed overflow is undefined in C++).
#include <cstdint>
#include <limits>

namespace roadside {

inline std::int32_t clampToInt32(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

inline std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    return clampToInt32(static_cast<std::int64_t>(a) + clampToInt32(b));
}

inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

} // namespace roadside
