// Where a quad's solid part lands in pixels, and cutting a quad to a box
// with its texture carried along.
#include "render/DrawList.h"

#include <gtest/gtest.h>

using namespace roadside;
using namespace roadside::render;

namespace {

// Alpha is 1 because a see-through tint leaves a quad with no solid part, as one case below shows.
const Color kFull{1, 1, 1, 1};
const UvRect kUv{0, 0, 1, 1};

Box boxOf(const Vertex* v) {
    return quadBounds(v);
}

} // namespace

TEST(DrawList, SolidPartInPixels) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        UvRect uv;
        Color tint;
        bool opaque;
        // In texture coordinates like uv, not as a fraction of the quad, so a sprite's solid part
        // lies within its own uv range.
        UvRect solid;
        Box expected;
    };
    // On a 100 by 100 quad u 0.1 to 0.5 gives x 10 to 50, while v runs down from y1, so v 0.2 to
    // 0.6 gives y 80 down to 40. Mirroring u turns the x range into 50 to 90.
    const UvRect part{0.1f, 0.2f, 0.5f, 0.6f};
    const Case cases[] = {
        {"inside: u along x, v0 at the top", 0, 0, 100, 100, kUv, kFull, false, part, {10, 40, 50, 80}},
        {"mirrored uv", 0, 0, 100, 100, {1, 0, 0, 1}, kFull, false, part, {50, 40, 90, 80}},
        {"mirrored quad", 100, 0, 0, 100, kUv, kFull, false, part, {50, 40, 90, 80}},
        {"across an edge: cut at the quad",
         0,
         0,
         100,
         100,
         kUv,
         kFull,
         false,
         {-0.5f, 0.2f, 0.5f, 0.6f},
         {0, 40, 50, 80}},
        {"a sprite's corner of the atlas",
         20,
         10,
         60,
         30,
         {0.5f, 0.25f, 0.75f, 0.5f},
         kFull,
         false,
         {0.55f, 0.3f, 0.7f, 0.45f},
         {28, 14, 52, 26}},
        {"see-through tint: none", 0, 0, 100, 100, kUv, {1, 1, 1, 0.5f}, false, part, {}},
        {"opaque sprite: the whole quad", 0, 0, 100, 100, kUv, kFull, true, part, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList l;
        // The solid part is passed even for the opaque case, which shows that the opaque flag wins
        // over it.
        l.quad(c.x0, c.y0, c.x1, c.y1, c.uv, c.tint, c.opaque, &c.solid);
        const Box& b = l.solid(0);
        EXPECT_NEAR(b.lx, c.expected.lx, 1e-3f);
        EXPECT_NEAR(b.ly, c.expected.ly, 1e-3f);
        EXPECT_NEAR(b.hx, c.expected.hx, 1e-3f);
        EXPECT_NEAR(b.hy, c.expected.hy, 1e-3f);
    }
    // Neither opaque nor given a solid part, so the quad has nothing that could hide what lies
    // under it.
    DrawList none;
    none.quad(0, 0, 10, 10, kUv, kFull);
    EXPECT_TRUE(none.solid(0).empty());
}

TEST(DrawList, ClippingKeepsCornerOrderAndTexturePositions) {
    // Mirrored in x (x0 > x1) with v0 at y1: the part keeps that order and
    // its texture positions follow the quad's.
    DrawList l;
    l.quad(100, 0, 0, 100, kUv, kFull);
    Vertex part[4];
    // An assertion that stops the test, since part is uninitialised until a cut succeeds. The box
    // reaches y 200 but the quad ends at 100, so the part does too.
    ASSERT_TRUE(clipQuad(l.quadVertices(0), {25, 10, 50, 200}, part));
    EXPECT_EQ(boxOf(part), (Box{25, 10, 50, 100}));
    EXPECT_FLOAT_EQ(part[0].x, 50);
    // u grows from 0 at x 100 to 1 at x 0, so x 50 reads 0.5 and x 25 reads 0.75.
    EXPECT_FLOAT_EQ(part[0].u, 0.5f);
    EXPECT_FLOAT_EQ(part[1].x, 25);
    EXPECT_FLOAT_EQ(part[1].u, 0.75f);
    EXPECT_FLOAT_EQ(part[0].y, 10);
    // v falls from 1 at y 0 to 0 at y 100, which makes it 0.9 at y 10.
    EXPECT_FLOAT_EQ(part[0].v, 0.9f);
    EXPECT_FLOAT_EQ(part[2].y, 100);
    EXPECT_FLOAT_EQ(part[2].v, 0);
    EXPECT_FALSE(clipQuad(l.quadVertices(0), {200, 0, 300, 100}, part)) << "outside the quad";
}

TEST(DrawList, PartsDrawThePiecesOfTheWholeQuadTheyHold) {
    // A sprite over u 0.2 .. 0.6, v 0.1 .. 0.5, in two parts side by side
    // (the first reaching past the sprite's left edge, as parts may), the
    // second with a solid area; drawn on a grid of 16 steps a pixel.
    const UvRect uv{0.2f, 0.1f, 0.6f, 0.5f};
    const std::vector<UvPart> parts = {{{0.1f, 0.1f, 0.4f, 0.5f}, std::nullopt},
                                       {{0.4f, 0.3f, 0.6f, 0.5f}, UvRect{0.45f, 0.35f, 0.55f, 0.45f}}};
    struct Case {
        const char* what;
        float x0, x1;
        Color tint;
        Box first, second; // each part's piece
        bool solid;        // the second piece hides what lies under it
    } cases[] = {
        {"upright", 10.03f, 90, kFull, {10, 20, 50, 60}, {50, 20, 90, 40}, true},
        {"mirrored", 90, 10.03f, kFull, {50, 20, 90, 60}, {10, 20, 50, 40}, true},
        {"faded", 10.03f, 90, {1, 1, 1, 0.5f}, {10, 20, 50, 60}, {50, 20, 90, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList l;
        l.quadParts(c.x0, 20, c.x1, 60, uv, c.tint, parts, 4);
        ASSERT_EQ(l.quadCount(), 2u);
        EXPECT_EQ(boxOf(l.quadVertices(0)), c.first);
        EXPECT_EQ(boxOf(l.quadVertices(1)), c.second);
        // Texture positions where the whole quad, with its corners on the
        // grid, has them (10.03 is drawn at 10).
        DrawList whole;
        whole.quad(c.x0 < c.x1 ? 10 : 90, 20, c.x0 < c.x1 ? 90 : 10, 60, uv, c.tint);
        for (std::size_t q = 0; q < 2; ++q)
            for (int i = 0; i < 4; ++i) {
                const Vertex& p = l.quadVertices(q)[i];
                const Vertex* w = whole.quadVertices(0);
                EXPECT_NEAR(p.u, w[0].u + (w[1].u - w[0].u) * (p.x - w[0].x) / (w[1].x - w[0].x), 1e-6);
                EXPECT_NEAR(p.v, w[0].v + (w[3].v - w[0].v) * (p.y - w[0].y) / (w[3].y - w[0].y), 1e-6);
            }
        EXPECT_TRUE(l.solid(0).empty());
        EXPECT_EQ(!l.solid(1).empty(), c.solid);
        if (c.solid) {
            // u 0.45 .. 0.55 is x 60 .. 80 (mirrored: 20 .. 40); v 0.45 .. 0.35 is y 25 .. 35.
            const Box b = l.solid(1);
            EXPECT_NEAR(b.lx, c.x0 < c.x1 ? 60 : 20, 0.1);
            EXPECT_NEAR(b.hx, c.x0 < c.x1 ? 80 : 40, 0.1);
            EXPECT_NEAR(b.ly, 25, 0.1);
            EXPECT_NEAR(b.hy, 35, 0.1);
        }
    }
}
