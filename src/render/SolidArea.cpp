/*
 * Finds the opaque rectangle of a raster and the span of it that can be sampled at atlas scale.
 * The search scans each row once, carrying per-column run lengths down and closing rectangles
 * through a stack, so its time grows with the number of texels.
 */
#include "render/SolidArea.h"

#include <cmath>
#include <vector>

namespace roadside::render {

TexelRect largestSolidRect(const std::uint8_t* rgba, int width, int height) {
    return largestSolidRect(rgba, width, {0, 0, width, height});
}

TexelRect largestSolidRect(const std::uint8_t* rgba, int stride, const TexelRect& within) {
    TexelRect best;
    const int width = within.w, height = within.h;
    if (width <= 0 || height <= 0) return best;
    // Row by row, the run of solid texels above each column; the largest
    // rectangle under that histogram ends on this row.
    std::vector<int> run(static_cast<std::size_t>(width) + 1, 0);
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(width) + 1);
    long long bestArea = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            rgba + (static_cast<std::size_t>(within.y + y) * static_cast<std::size_t>(stride) +
                    static_cast<std::size_t>(within.x)) *
                       4;
        for (int x = 0; x < width; ++x)
            run[static_cast<std::size_t>(x)] =
                row[x * 4 + 3] == 255 ? run[static_cast<std::size_t>(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            int h = run[static_cast<std::size_t>(x)]; // run[width] stays 0 and empties the stack
            // The stack holds columns with strictly rising runs, so a popped column's rectangle
            // reaches from just after the new top to x - 1. Runs 2, 3, 0 close at x = 2 as 3 x 1,
            // then 2 x 2, and the area 4 wins.
            while (!stack.empty() && run[static_cast<std::size_t>(stack.back())] >= h) {
                int top = run[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                long long area = static_cast<long long>(top) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {within.x + left, within.y + y - top + 1, x - left, top};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}

// NaN fails the negated tests too, and lo and hi then stay unset. The 1e-4 keeps float rounding
// from losing a whole texel. For 0 to 10 at scale 1 the span is 1.5 to 8.5; three whole texels
// leave none.
bool solidSpan(float a, float b, float scale, float& lo, float& hi) {
    if (!(scale > 0) || !(b > a)) return false;
    // First and one-past-last texel wholly inside [a, b) at this scale.
    float first = std::ceil(a * scale - 1e-4f), end = std::floor(b * scale + 1e-4f);
    lo = first + 1.5f;
    hi = end - 1.5f;
    return lo < hi;
}

} // namespace roadside::render
