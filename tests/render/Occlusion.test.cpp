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
        {"small cover in the middle: kept whole",
         {0, 0, 100, 100},
         {40, 40, 70, 70},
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

TEST(Occlusion, SplitsAQuadAroundACoverWithinIt) {
    // A cover inside a quad, reaching across neither side: the quad becomes
    // the pieces around the cover (one pixel in, on whole pixels), in its
    // place, the texture carried along as the rasterizer would interpolate
    // it over the whole quad; small or see-through covers and quads without
    // a solid part leave it whole.
    const UvRect inner{0.25f, 0.25f, 0.75f, 0.75f};
    struct Case {
        const char* what;
        Box cover;
        Color tint;
        bool opaque;
        const UvRect* solid;
        std::vector<Box> pieces; // of quad 0, in order; one piece: kept whole
    };
    const std::vector<Case> cases = {
        {"opaque cover",
         {50.25f, 60, 150, 139.5f},
         kSolid,
         true,
         nullptr,
         {{0.03f, 0, 200, 61}, {0.03f, 138, 200, 200}, {0.03f, 61, 52, 138}, {149, 61, 200, 138}}},
        {"solid area of a see-through sprite",
         {0, 40, 200, 200},
         kSolid,
         false,
         &inner,
         {{0.03f, 0, 200, 81}, {0.03f, 159, 200, 200}, {0.03f, 81, 51, 159}, {149, 81, 200, 159}}},
        {"cover too small to pay", {90, 90, 120, 120}, kSolid, true, nullptr, {{0.03f, 0, 200, 200}}},
        {"cover at half alpha", {50, 60, 150, 140}, {1, 1, 1, 0.5f}, true, nullptr, {{0.03f, 0, 200, 200}}},
        {"no solid part", {50, 60, 150, 140}, kSolid, false, nullptr, {{0.03f, 0, 200, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList l;
        l.beginPass({0, 0, 400, 400}, std::nullopt);
        l.quad(0.03f, 0, 200, 200, kUv, kSolid);
        l.quad(c.cover.lx, c.cover.ly, c.cover.hx, c.cover.hy, kUv, c.tint, c.opaque, c.solid);
        hideCovered(l);
        ASSERT_EQ(l.quadCount(), c.pieces.size() + 1);
        ASSERT_EQ(l.passes().size(), 1u);
        EXPECT_EQ(l.passes()[0].quadCount, c.pieces.size() + 1);
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(boxOf(l, i), c.pieces[i]) << "piece " << i;
            if (c.pieces.size() == 1) continue;
            // u follows x as the rasterizer maps it, the corner at 0.03 on
            // its grid (at 0), and v runs down from the top (y 200).
            const Vertex* v = l.quadVertices(i);
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(v[k].u, v[k].x / 200, 1e-6f);
                EXPECT_NEAR(v[k].v, 1 - v[k].y / 200, 1e-6f);
            }
        }
        EXPECT_EQ(boxOf(l, c.pieces.size()), c.cover) << "the cover itself never changes";
    }
}

TEST(Occlusion, SplitPiecesKeepTheirPassAndOrder) {
    // The split quad is in the first pass, the cover in a later one whose
    // scissor cuts the cover: pieces go where the quad was, the passes'
    // ranges follow, and what the scissor hides of the cover covers nothing.
    DrawList l;
    l.beginPass({0, 0, 400, 400}, Color{0, 0, 0, 1});
    l.quad(0, 0, 10, 10, kUv, kSolid);
    l.quad(0, 0, 300, 300, kUv, kSolid);
    l.quad(0, 0, 10, 10, kUv, kSolid, false);
    l.beginPass({0, 0, 400, 200}, std::nullopt);
    l.quad(100, 100, 200, 250, kUv, kSolid, true); // seen up to y 200
    hideCovered(l);
    ASSERT_EQ(l.passes().size(), 2u);
    EXPECT_TRUE(l.passes()[0].clear.has_value());
    EXPECT_EQ(l.passes()[0].firstQuad, 0u);
    EXPECT_EQ(l.passes()[0].quadCount, 6u);
    EXPECT_EQ(l.passes()[1].firstQuad, 6u);
    EXPECT_EQ(l.passes()[1].quadCount, 1u);
    EXPECT_EQ(boxOf(l, 0), (Box{0, 0, 10, 10}));
    EXPECT_EQ(boxOf(l, 1), (Box{0, 0, 300, 101}));
    EXPECT_EQ(boxOf(l, 2), (Box{0, 200, 300, 300}));
    EXPECT_EQ(boxOf(l, 3), (Box{0, 101, 101, 200}));
    EXPECT_EQ(boxOf(l, 4), (Box{199, 101, 300, 200}));
    EXPECT_EQ(boxOf(l, 5), (Box{0, 0, 10, 10}));
    EXPECT_EQ(boxOf(l, 6), (Box{100, 100, 200, 250}));
}

TEST(Occlusion, SplitPiecesTakeTheCornersOnTheRasterizersOwnGrid) {
    // The quad's left edge at x 0.03, u 0 there: on a grid of 16 steps a
    // pixel (4 subpixel bits) the rasterizer puts that corner at 0, on one of
    // 256 (8 bits, as Mesa's llvmpipe) at 8/256. The pieces' texture runs
    // from that corner as the whole quad's does, and no piece reaches left
    // of the quad's own edge.
    struct Case {
        int subpixelBits;
        float left;  // the left pieces' edge
        float uLeft; // u there
    };
    const Case cases[] = {{4, 0.03f, 0.03f / 200}, {8, 0.03125f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subpixelBits);
        DrawList l;
        l.beginPass({0, 0, 400, 400}, std::nullopt);
        l.quad(0.03f, 0, 200, 200, kUv, kSolid);
        l.quad(50, 60, 150, 140, kUv, kSolid, true);
        hideCovered(l, c.subpixelBits);
        ASSERT_EQ(l.quadCount(), 5u);
        EXPECT_EQ(boxOf(l, 0), (Box{c.left, 0, 200, 61}));
        EXPECT_EQ(boxOf(l, 2), (Box{c.left, 61, 51, 139}));
        const Vertex* v = l.quadVertices(0);
        EXPECT_NEAR(v[0].u, c.uLeft, 1e-6f);
    }
}
