#include "render/DrawList.h"

#include <algorithm>

namespace roadside::render {

std::uint32_t packColor(Color c) {
    auto byte = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

void DrawList::reset() {
    vertices_.clear();
    passes_.clear();
}

void DrawList::beginPass(Rect scissor, std::optional<Color> clear) {
    passes_.push_back({scissor, clear, quadCount(), 0});
}

void DrawList::quad(float x0, float y0, float x1, float y1, const UvRect& uv, Color tint) {
    if (passes_.empty()) beginPass({0, 0, 1e9f, 1e9f}, std::nullopt);
    std::uint32_t c = packColor(tint);
    vertices_.push_back({x0, y0, uv.u0, uv.v1, c});
    vertices_.push_back({x1, y0, uv.u1, uv.v1, c});
    vertices_.push_back({x1, y1, uv.u1, uv.v0, c});
    vertices_.push_back({x0, y1, uv.u0, uv.v0, c});
    ++passes_.back().quadCount;
}

int DrawList::drawCalls() const {
    int n = 0;
    for (const Pass& p : passes_)
        n += static_cast<int>((p.quadCount + kMaxQuadsPerCall - 1) / kMaxQuadsPerCall);
    return n;
}

} // namespace roadside::render
