#include "render/Occlusion.h"

#include <algorithm>
#include <vector>

namespace roadside::render {
namespace {

// The pixels a pass can touch: its scissor as the GL back end rounds it.
Box intersect(Box a, const Rect& scissor) {
    constexpr int kAny = 1 << 24;
    PixelRect r = scissorPixels(scissor, kAny, kAny);
    auto f = [](int n) { return static_cast<float>(n); };
    return {std::max(a.lx, f(r.x)), std::max(a.ly, f(r.y)), std::min(a.hx, f(r.x + r.w)),
            std::min(a.hy, f(r.y + r.h))};
}

struct Cover {
    std::size_t quad;
    Box inside;
};

// Moves the quad's edge at x (or y) == from to `to`, with its texture
// coordinate carried along the same line.
void moveEdgeX(Vertex* v, float from, float to) {
    // v[0], v[3] share x0; v[1], v[2] share x1.
    bool first = v[0].x == from;
    Vertex& a = v[first ? 0 : 1];
    const Vertex& b = v[first ? 1 : 0];
    float u = a.u + (b.u - a.u) * (to - a.x) / (b.x - a.x);
    const int side[2] = {first ? 0 : 1, first ? 3 : 2};
    for (int i : side)
        v[i].x = to, v[i].u = u;
}

void moveEdgeY(Vertex* v, float from, float to) {
    // v[0], v[1] share y0; v[2], v[3] share y1.
    bool first = v[0].y == from;
    Vertex& a = v[first ? 0 : 3];
    const Vertex& b = v[first ? 3 : 0];
    float t = a.v + (b.v - a.v) * (to - a.y) / (b.y - a.y);
    const int side[2] = {first ? 0 : 2, first ? 1 : 3};
    for (int i : side)
        v[i].y = to, v[i].v = t;
}

} // namespace

std::size_t hideCovered(DrawList& list) {
    std::vector<Cover> covers;
    for (const Pass& p : list.passes())
        for (std::size_t q = p.firstQuad; q < p.firstQuad + p.quadCount; ++q) {
            // Whole opaque quads only: a solid part's edges cut through
            // the picture, where a trimmed quad's texture positions would
            // not land on quite the same texels.
            if (!list.opaque(q)) continue;
            Box b = list.solid(q);
            b = intersect({b.lx + 1, b.ly + 1, b.hx - 1, b.hy - 1}, p.scissor);
            if (!b.empty()) covers.push_back({q, b});
        }
    std::size_t hidden = 0;
    if (covers.empty()) return hidden;
    for (const Pass& p : list.passes())
        for (std::size_t q = p.firstQuad; q < p.firstQuad + p.quadCount && q < covers.back().quad; ++q) {
            Vertex* v = list.quadVertices(q);
            const Box whole = quadBounds(v);
            const Box seen = intersect(whole, p.scissor);
            if (seen.empty()) continue;
            Box left = seen;
            auto later = std::upper_bound(covers.begin(), covers.end(), q,
                                          [](std::size_t n, const Cover& c) { return n < c.quad; });
            for (bool moved = true; moved && !left.empty();) {
                moved = false;
                for (auto c = later; c != covers.end() && !left.empty(); ++c) {
                    const Box& in = c->inside;
                    if (in.lx <= left.lx && in.hx >= left.hx) {
                        if (in.ly <= left.ly && in.hy > left.ly)
                            left.ly = in.hy, moved = true;
                        else if (in.hy >= left.hy && in.ly < left.hy)
                            left.hy = in.ly, moved = true;
                    } else if (in.ly <= left.ly && in.hy >= left.hy) {
                        if (in.lx <= left.lx && in.hx > left.lx)
                            left.lx = in.hx, moved = true;
                        else if (in.hx >= left.hx && in.lx < left.hx)
                            left.hx = in.lx, moved = true;
                    }
                }
            }
            if (left.empty()) {
                for (int i = 1; i < 4; ++i)
                    v[i].x = v[0].x, v[i].y = v[0].y;
                ++hidden;
                continue;
            }
            if (left.lx > seen.lx) moveEdgeX(v, whole.lx, left.lx);
            if (left.hx < seen.hx) moveEdgeX(v, whole.hx, left.hx);
            if (left.ly > seen.ly) moveEdgeY(v, whole.ly, left.ly);
            if (left.hy < seen.hy) moveEdgeY(v, whole.hy, left.hy);
        }
    return hidden;
}

} // namespace roadside::render
