#include "render/DrawList.h"

#include <algorithm>

namespace roadside::render {

std::uint32_t packColor(Color c) {
    auto byte = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

PixelRect scissorPixels(const Rect& s, int fbw, int fbh) {
    auto x = static_cast<int>(std::max(0.0f, s.x));
    auto y = static_cast<int>(std::max(0.0f, s.y));
    auto w =
        static_cast<int>(std::clamp(s.w + s.x - static_cast<float>(x), 0.0f, static_cast<float>(fbw)) + 0.5f);
    auto h =
        static_cast<int>(std::clamp(s.h + s.y - static_cast<float>(y), 0.0f, static_cast<float>(fbh)) + 0.5f);
    return {x, y, w, h};
}

void DrawList::reset() {
    vertices_.clear();
    passes_.clear();
    opaque_.clear();
}

void DrawList::beginPass(Rect scissor, std::optional<Color> clear) {
    passes_.push_back({scissor, clear, quadCount(), 0});
}

void DrawList::quad(float x0, float y0, float x1, float y1, const UvRect& uv, Color tint, bool opaque) {
    if (passes_.empty()) beginPass({0, 0, 1e9f, 1e9f}, std::nullopt);
    std::uint32_t c = packColor(tint);
    vertices_.push_back({x0, y0, uv.u0, uv.v1, c});
    vertices_.push_back({x1, y0, uv.u1, uv.v1, c});
    vertices_.push_back({x1, y1, uv.u1, uv.v0, c});
    vertices_.push_back({x0, y1, uv.u0, uv.v0, c});
    opaque_.push_back(opaque && c >> 24 == 255 ? 1 : 0);
    ++passes_.back().quadCount;
}

int DrawList::drawCalls() const {
    int n = 0;
    for (const Pass& p : passes_)
        n += static_cast<int>((p.quadCount + kMaxQuadsPerCall - 1) / kMaxQuadsPerCall);
    return n;
}

} // namespace roadside::render
