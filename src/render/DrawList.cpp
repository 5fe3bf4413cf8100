/*
 * Collects a frame's quads into passes and does the box arithmetic around them. Whichever way a
 * quad comes in, it adds four vertices, one opaque flag and one solid box and raises the last
 * pass's count, so the per-quad vectors stay in step and a pass covers one contiguous run of
 * quads. The free functions rely on the same corner order: v[0] and v[1] span x, v[0] and v[3]
 * span y.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace roadside::render {

std::uint32_t packColor(Color c) {
    // Clamps first, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives
    // 255 without spilling into the next channel's bits.
    auto byte = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// A negative origin moves to 0 and the size shrinks by as much: x = -10 with w = 100 gives x = 0,
// w = 90. Clamping before the cast also brings the 1e9 sides of a default pass down to fbw and
// fbh.
PixelRect scissorPixels(const Rect& s, int fbw, int fbh) {
    auto x = static_cast<int>(std::max(0.0f, s.x));
    auto y = static_cast<int>(std::max(0.0f, s.y));
    auto w =
        static_cast<int>(std::clamp(s.w + s.x - static_cast<float>(x), 0.0f, static_cast<float>(fbw)) + 0.5f);
    auto h =
        static_cast<int>(std::clamp(s.h + s.y - static_cast<float>(y), 0.0f, static_cast<float>(fbh)) + 0.5f);
    return {x, y, w, h};
}

Box quadBounds(const Vertex* v) {
    return {std::min(v[0].x, v[1].x), std::min(v[0].y, v[3].y), std::max(v[0].x, v[1].x),
            std::max(v[0].y, v[3].y)};
}

// The lambdas go on reading v while out is filled, so out must not be the same array. Colours are
// copied corner by corner, not interpolated.
bool clipQuad(const Vertex* v, const Box& box, Vertex out[4]) {
    const Box b = quadBounds(v);
    const Box in{std::max(b.lx, box.lx), std::max(b.ly, box.ly), std::min(b.hx, box.hx),
                 std::min(b.hy, box.hy)};
    // Leaving here also keeps the divisions below from a zero width or height, since a flat quad
    // has an empty overlap with any box.
    if (in.empty()) return false;
    // v[0], v[3] share x0 and v[0], v[1] share y0; u follows x, v follows y.
    auto u = [&](float x) { return v[0].u + (v[1].u - v[0].u) * (x - v[0].x) / (v[1].x - v[0].x); };
    auto t = [&](float y) { return v[0].v + (v[3].v - v[0].v) * (y - v[0].y) / (v[3].y - v[0].y); };
    // Keep the quad's own corner order (and so its mirroring).
    float x0 = v[0].x <= v[1].x ? in.lx : in.hx, x1 = v[0].x <= v[1].x ? in.hx : in.lx;
    float y0 = v[0].y <= v[3].y ? in.ly : in.hy, y1 = v[0].y <= v[3].y ? in.hy : in.ly;
    // For x 0 to 10 with u 0 to 1 and a box from 2 to 5, x0 = 2 gets u 0.2 and x1 = 5 gets 0.5.
    // Mirrored, with v[0].x = 10, x0 = 5 gets 0.5 and x1 = 2 gets 0.8.
    out[0] = {x0, y0, u(x0), t(y0), v[0].rgba};
    out[1] = {x1, y0, u(x1), t(y0), v[1].rgba};
    out[2] = {x1, y1, u(x1), t(y1), v[2].rgba};
    out[3] = {x0, y1, u(x0), t(y1), v[3].rgba};
    return true;
}

void snapToGrid(Vertex* v, int subpixelBits) {
    // The clamp keeps the shift in range. Four bits give 16 steps: 10.3 * 16 = 164.8 rounds to
    // 165, which is 10.3125.
    const float steps = static_cast<float>(1 << std::clamp(subpixelBits, 0, 16));
    for (int i = 0; i < 4; ++i)
        v[i].x = std::round(v[i].x * steps) / steps, v[i].y = std::round(v[i].y * steps) / steps;
}

namespace {

// The pixels of a quad from (x0, y0) to (x1, y1) over `uv` that the part
// `solid` of the texture maps to.
Box solidPixels(float x0, float y0, float x1, float y1, const UvRect& uv, const UvRect& solid) {
    if (uv.u1 == uv.u0 || uv.v1 == uv.v0) return {};
    // u runs from x0 to x1, v from y1 (v0) to y0 (v1), either way round.
    auto x = [&](float u) { return x0 + (x1 - x0) * (u - uv.u0) / (uv.u1 - uv.u0); };
    auto y = [&](float v) { return y1 + (y0 - y1) * (v - uv.v0) / (uv.v1 - uv.v0); };
    float ax = x(solid.u0), bx = x(solid.u1), ay = y(solid.v0), by = y(solid.v1);
    Box box{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
    const Box whole{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    box = {std::max(box.lx, whole.lx), std::max(box.ly, whole.ly), std::min(box.hx, whole.hx),
           std::min(box.hy, whole.hy)};
    // Empty results all become the same zero box, so they compare equal.
    return box.empty() ? Box{} : box;
}

Box intersect(const Box& a, const Box& b) {
    const Box r{std::max(a.lx, b.lx), std::max(a.ly, b.ly), std::min(a.hx, b.hx), std::min(a.hy, b.hy)};
    return r.empty() ? Box{} : r;
}

} // namespace

void DrawList::reset() {
    vertices_.clear();
    passes_.clear();
    opaque_.clear();
    solid_.clear();
}

void DrawList::beginPass(Rect scissor, std::optional<Color> clear) {
    passes_.push_back({scissor, clear, quadCount(), 0});
}

void DrawList::quad(float x0, float y0, float x1, float y1, const UvRect& uv, Color tint, bool opaque,
                    const UvRect* solid) {
    // Has to come before the vertices are pushed, because beginPass() takes firstQuad from their
    // number.
    if (passes_.empty()) beginPass({0, 0, 1e9f, 1e9f}, std::nullopt);
    std::uint32_t c = packColor(tint);
    vertices_.push_back({x0, y0, uv.u0, uv.v1, c});
    vertices_.push_back({x1, y0, uv.u1, uv.v1, c});
    vertices_.push_back({x1, y1, uv.u1, uv.v0, c});
    vertices_.push_back({x0, y1, uv.u0, uv.v0, c});
    // Tested on the packed byte, so an alpha of 0.999, which rounds to 255, counts as full.
    const bool full = c >> 24 == 255;
    opaque_.push_back(opaque && full ? 1 : 0);
    Box box;
    if (full && opaque)
        box = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    else if (full && solid)
        box = solidPixels(x0, y0, x1, y1, uv, *solid);
    solid_.push_back(box);
    ++passes_.back().quadCount;
}

void DrawList::quadParts(float x0, float y0, float x1, float y1, const UvRect& uv, Color tint,
                         const std::vector<UvPart>& parts, int subpixelBits) {
    // A uv without extent would divide by zero in x and y below, so the quad is drawn whole.
    if (uv.u1 == uv.u0 || uv.v1 == uv.v0) return quad(x0, y0, x1, y1, uv, tint);
    const std::uint32_t c = packColor(tint);
    const bool full = c >> 24 == 255;
    Vertex whole[4] = {{x0, y0, uv.u0, uv.v1, c},
                       {x1, y0, uv.u1, uv.v1, c},
                       {x1, y1, uv.u1, uv.v0, c},
                       {x0, y1, uv.u0, uv.v0, c}};
    snapToGrid(whole, subpixelBits);
    const float steps = static_cast<float>(1 << std::clamp(subpixelBits, 0, 16));
    // Parts that share a texture coordinate get the same cut and so meet without gap or overlap.
    // At 16 steps a cut at 3.33 lands on 53 / 16 = 3.3125.
    auto grid = [steps](float p) { return std::round(p * steps) / steps; };
    // Where a texture coordinate falls on the snapped quad; cuts on the
    // rasterizer's grid too, so a piece's corners are where it draws them.
    auto x = [&](float u) {
        return grid(whole[0].x + (whole[1].x - whole[0].x) * (u - uv.u0) / (uv.u1 - uv.u0));
    };
    auto y = [&](float v) {
        return grid(whole[0].y + (whole[3].y - whole[0].y) * (v - uv.v1) / (uv.v0 - uv.v1));
    };
    for (const UvPart& p : parts) {
        const float ax = x(p.area.u0), bx = x(p.area.u1), ay = y(p.area.v0), by = y(p.area.v1);
        const Box area{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
        Vertex piece[4];
        if (!clipQuad(whole, area, piece)) continue;
        // Cut to the piece, so that it claims no pixel the piece leaves undrawn.
        const Box solid =
            full && p.solid ? intersect(solidPixels(x0, y0, x1, y1, uv, *p.solid), quadBounds(piece)) : Box{};
        append(piece, false, solid);
    }
}

void DrawList::reserve(std::size_t quads) {
    vertices_.reserve(quads * 4);
    opaque_.reserve(quads);
    solid_.reserve(quads);
}

// The flag and box are taken as given. v must not point into this list's own vertices, as
// inserting may move them.
void DrawList::append(const Vertex* v, bool opaque, const Box& solid) {
    if (passes_.empty()) beginPass({0, 0, 1e9f, 1e9f}, std::nullopt);
    vertices_.insert(vertices_.end(), v, v + 4);
    opaque_.push_back(opaque ? 1 : 0);
    solid_.push_back(solid);
    ++passes_.back().quadCount;
}

int DrawList::drawCalls() const {
    int n = 0;
    // Rounds up: 0 quads need no call, 16384 need one and 16385 need two.
    for (const Pass& p : passes_)
        n += static_cast<int>((p.quadCount + kMaxQuadsPerCall - 1) / kMaxQuadsPerCall);
    return n;
}

} // namespace roadside::render
