// Overdraw cut: quads under later opaque quads are trimmed or dropped, and
// nothing that shows is touched.
#include "render/Occlusion.h"

#include <gtest/gtest.h>

using namespace roadside;
using namespace roadside::render;

namespace {

const Color kSolid{1, 1, 1, 1};
const UvRect kUv{0.0f, 0.0f, 1.0f, 1.0f};

Box boxOf(DrawList& l, std::size_t q) {
    const Vertex* v = l.quadVertices(q);
    return {std::min(v[0].x, v[1].x), std::min(v[0].y, v[3].y), std::max(v[0].x, v[1].x),
            std::max(v[0].y, v[3].y)};
}

bool collapsed(DrawList& l, std::size_t q) {
    Box b = boxOf(l, q);
    return b.lx == b.hx && b.ly == b.hy;
}

} // namespace

TEST(Occlusion, TrimsDropsAndKeeps) {
    struct Case {
        const char* what;
        Box under;
        Box over;
        bool overOpaque;
        Color overTint;
        Box expected; // the under quad afterwards; lx == hx means dropped
    };
    const Case cases[] = {
        {"inside an opaque quad: dropped", {10, 10, 50, 50}, {0, 0, 100, 100}, true, kSolid, {}},
        {"bottom under a full-width cover: cut to the cover's edge less a pixel",
         {10, 5, 50, 100},
         {0, 0, 100, 40},
         true,
         kSolid,
         {10, 39, 50, 100}},
        {"left under a full-height cover",
         {5, 10, 100, 50},
         {0, 0, 30, 100},
         true,
         kSolid,
         {29, 10, 100, 50}},
        {"cover in the middle: kept whole",
         {0, 0, 100, 100},
         {20, 20, 80, 80},
         true,
         kSolid,
         {0, 0, 100, 100}},
        {"see-through cover: kept whole",
         {10, 10, 50, 50},
         {0, 0, 100, 100},
         false,
         kSolid,
         {10, 10, 50, 50}},
        {"opaque sprite at half alpha: kept whole",
         {10, 10, 50, 50},
         {0, 0, 100, 100},
         true,
         {1, 1, 1, 0.5f},
         {10, 10, 50, 50}},
        {"edge within a pixel of the cover's: that pixel stays",
         {0.5f, 0, 50, 100},
         {0, -10, 100, 110},
         true,
         kSolid,
         {0.5f, 0, 1, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList l;
        l.beginPass({0, 0, 200, 200}, std::nullopt);
        l.quad(c.under.lx, c.under.ly, c.under.hx, c.under.hy, kUv, kSolid);
        l.quad(c.over.lx, c.over.ly, c.over.hx, c.over.hy, kUv, c.overTint, c.overOpaque);
        hideCovered(l);
        if (c.expected.lx == c.expected.hx)
            EXPECT_TRUE(collapsed(l, 0));
        else
            EXPECT_EQ(boxOf(l, 0), c.expected);
        EXPECT_EQ(boxOf(l, 1), c.over) << "the cover itself never changes";
    }
}

TEST(Occlusion, TexturePositionsFollowTheCutAndMirroringHolds) {
    DrawList l;
    l.beginPass({0, 0, 200, 200}, std::nullopt);
    // Mirrored in x (x0 > x1); v0 (top of the picture) goes to y1.
    l.quad(100, 0, 0, 100, {0.2f, 0.1f, 0.6f, 0.9f}, kSolid);
    l.quad(-5, -5, 105, 51, kUv, kSolid, true);
    hideCovered(l);
    const Vertex* v = l.quadVertices(0);
    for (int i : {0, 1}) {
        EXPECT_FLOAT_EQ(v[i].y, 50);
        EXPECT_FLOAT_EQ(v[i].v, 0.5f) << "halfway up the quad, halfway along v";
    }
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[0].u, 0.2f);
    EXPECT_FLOAT_EQ(v[2].y, 100);
    EXPECT_FLOAT_EQ(v[2].v, 0.1f);
}

TEST(Occlusion, CoversStackAcrossPassesWithinTheirScissor) {
    DrawList l;
    l.beginPass({0, 0, 100, 200}, std::nullopt);
    l.quad(0, 0, 100, 200, kUv, kSolid); // under two strips that together hide it
    l.quad(0, 0, 100, 300, kUv, kSolid); // sees only [0,200) of its pass
    l.beginPass({0, 0, 100, 100}, std::nullopt);
    l.quad(-10, -10, 110, 120, kUv, kSolid, true);
    l.beginPass({0, 90, 100, 20}, std::nullopt);
    l.quad(-10, 50, 110, 250, kUv, kSolid, true);
    // The second quad is hidden only up to the last cover's scissor (y 110).
    hideCovered(l);
    EXPECT_EQ(boxOf(l, 0), (Box{0, 110, 100, 200}));
    EXPECT_EQ(boxOf(l, 1), (Box{0, 110, 100, 300}));
}
