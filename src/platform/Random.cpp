/*
 * Draws floats and integers from one engine, so the order of calls decides the results.
 */
#include "platform/Random.h"

namespace roadside {

float Random::range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    const auto bits = static_cast<std::uint32_t>(engine_() >> 40);
    const float u = static_cast<float>(bits) / 16777215.0f;
    const float v = a + (b - a) * u;
    // Rounding in the sum can land just past b.
    return v > b ? b : v;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened first, because b - a can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    std::uniform_int_distribution<std::uint64_t> dist(0, span - 1);
    return static_cast<int>(a + static_cast<std::int64_t>(dist(engine_)));
}

} // namespace roadside
