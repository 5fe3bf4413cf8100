#include "render/Occlusion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

float area(const Box& b) {
    return b.empty() ? 0 : (b.hx - b.lx) * (b.hy - b.ly);
}

// A cover that hides at least this many pixels of a quad without reaching
// across it splits the quad into the pieces around it (a piece costs four
// vertices; a pixel not drawn saves a texture read and a blend).
constexpr float kSplitArea = 32 * 32;
constexpr std::size_t kMaxPieces = 64;

// The quads (already trimmed) that covers lie within are cut into the
// pieces around them: below, above, left and right of each cover. The list
// is made again with the pieces in their quad's place. Returns the number
// of quads no piece was left of.
std::size_t splitAround(DrawList& list, const std::vector<Cover>& covers, int subpixelBits) {
    // The pieces of every split quad in one array, each quad's run given by
    // its first piece and count: a frame allocates a few arrays, not one
    // per quad.
    struct Run {
        std::uint32_t first = 0, count = 0;
        bool split = false;
    };
    std::vector<Run> runs(list.quadCount());
    std::vector<Box> pieces, parts;
    bool any = false;
    for (const Pass& p : list.passes())
        for (std::size_t q = p.firstQuad; q < p.firstQuad + p.quadCount && q < covers.back().quad; ++q) {
            const Box seen = intersect(quadBounds(list.quadVertices(q)), p.scissor);
            if (seen.empty()) continue;
            parts.assign(1, seen);
            bool split = false;
            auto later = std::upper_bound(covers.begin(), covers.end(), q,
                                          [](std::size_t n, const Cover& c) { return n < c.quad; });
            for (auto c = later; c != covers.end(); ++c)
                for (std::size_t i = 0; i < parts.size() && parts.size() + 3 <= kMaxPieces;) {
                    const Box part = parts[i];
                    const Box& in0 = c->inside;
                    const Box in{std::max(part.lx, in0.lx), std::max(part.ly, in0.ly),
                                 std::min(part.hx, in0.hx), std::min(part.hy, in0.hy)};
                    if (area(in) < kSplitArea) {
                        ++i;
                        continue;
                    }
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
                    const Box around[4] = {{part.lx, part.ly, part.hx, in.ly},
                                           {part.lx, in.hy, part.hx, part.hy},
                                           {part.lx, in.ly, in.lx, in.hy},
                                           {in.hx, in.ly, part.hx, in.hy}};
                    for (const Box& b : around)
                        if (!b.empty()) parts.push_back(b);
                    split = true;
                }
            if (!split) continue;
            runs[q] = {static_cast<std::uint32_t>(pieces.size()), static_cast<std::uint32_t>(parts.size()),
                       true};
            pieces.insert(pieces.end(), parts.begin(), parts.end());
            any = true;
        }
    if (!any) return 0;
    std::size_t gone = 0;
    DrawList next;
    next.reserve(list.quadCount() + pieces.size());
    for (const Pass& p : list.passes()) {
        next.beginPass(p.scissor, p.clear);
        for (std::size_t q = p.firstQuad; q < p.firstQuad + p.quadCount; ++q) {
            const Vertex* v = list.quadVertices(q);
            const Run& run = runs[q];
            if (!run.split) {
                next.append(v, list.opaque(q), list.solid(q));
                continue;
            }
            // Corners on the rasterizer's grid first (what it does with
            // them anyway), so each piece's texture positions are the ones
            // the whole quad would have had; the cuts lie on whole pixels.
            Vertex whole[4];
            std::copy(v, v + 4, whole);
            snapToGrid(whole, subpixelBits);
            std::size_t kept = 0;
            for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
                const Box& b = pieces[i];
                Vertex part[4];
                if (clipQuad(whole, b, part)) next.append(part, list.opaque(q), list.solid(q)), ++kept;
            }
            if (kept == 0) ++gone;
        }
    }
    list = std::move(next);
    return gone;
}

} // namespace

std::size_t hideCovered(DrawList& list, int subpixelBits) {
    std::vector<Cover> covers;
    for (const Pass& p : list.passes())
        for (std::size_t q = p.firstQuad; q < p.firstQuad + p.quadCount; ++q) {
            Box b = list.solid(q);
            if (b.empty()) continue;
            // Whole pixels, so cut edges fall on pixel corners.
            b = intersect(
                {std::ceil(b.lx + 1), std::ceil(b.ly + 1), std::floor(b.hx - 1), std::floor(b.hy - 1)},
                p.scissor);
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
    return hidden + splitAround(list, covers, subpixelBits);
}

} // namespace roadside::render
