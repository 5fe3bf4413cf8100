/*
 * Walks the list pass by pass, cuts each quad's bounding box to the pass's scissor pixels, adds up
 * the areas left and divides the sum by the framebuffer's pixel count.
 */
#include "render/Coverage.h"

#include <algorithm>

namespace roadside::render {

double coverage(const DrawList& list, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    double shaded = 0;
    for (const Pass& p : list.passes()) {
        const PixelRect s = scissorPixels(p.scissor, width, height);
        const Box clip{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.x + s.w),
                       static_cast<float>(s.y + s.h)};
        for (std::size_t q = p.firstQuad; q < p.firstQuad + p.quadCount; ++q) {
            const Box b = quadBounds(list.quadVertices(q));
            const double w = std::min(b.hx, clip.hx) - std::max(b.lx, clip.lx);
            const double h = std::min(b.hy, clip.hy) - std::max(b.ly, clip.ly);
            // Both must be positive: a quad that misses the clip in both directions, say w = -2
            // and h = -3, would otherwise add 6.
            if (w > 0 && h > 0) shaded += w * h;
        }
    }
    return shaded / (static_cast<double>(width) * height);
}

} // namespace roadside::render
