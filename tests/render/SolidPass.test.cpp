// The depth pre-pass geometry: where a quad's solid part lands in pixels,
// how it is cut to the quad, its order and depth, pass by pass.
#include "render/Occlusion.h"
#include "render/SolidPass.h"

#include <gtest/gtest.h>

using namespace roadside;
using namespace roadside::render;

namespace {

// Checks how the solid part of a quad is made, cut and queued. DrawList::quad turns a solid
// rectangle given in atlas coordinates into a pixel box, clipQuad cuts a quad to a box, and
// SolidPass::build gathers the boxes into vertices, runs and depths. The tests rely on one quad
// being four vertices, and on hideCovered running between filling the list and building the pass,
// since build takes its parts from the list as it then stands.
const Color kFull{1, 1, 1, 1};
// On a quad from 0 to 100 this makes u equal x / 100 and v equal 1 - y / 100, so expected texture
// positions can be read off the pixels.
const UvRect kUv{0, 0, 1, 1};

// The bounds ignore corner order: a mirrored quad whose first corner is at x 50 and second at x 25
// still gives 25..50.
Box boxOf(const Vertex* v) {
    return quadBounds(v);
}

} // namespace

TEST(SolidPass, SolidPartInPixels) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        UvRect uv;
        Color tint;
        bool opaque;
        UvRect solid;
        // An empty box means no solid part. The test then expects anySolid() to be false as well
        // as zero bounds.
        Box expected;
    };
    // With kUv on the 100 pixel quad, u 0.1..0.5 gives x 10..50. As v falls while y grows, v 0.6
    // is the top edge at y 40 and v 0.2 the bottom edge at y 80.
    const UvRect part{0.1f, 0.2f, 0.5f, 0.6f};
    const Case cases[] = {
        {"inside: u along x, v0 at the top", 0, 0, 100, 100, kUv, kFull, false, part, {10, 40, 50, 80}},
        {"mirrored uv", 0, 0, 100, 100, {1, 0, 0, 1}, kFull, false, part, {50, 40, 90, 80}},
        {"mirrored quad", 100, 0, 0, 100, kUv, kFull, false, part, {50, 40, 90, 80}},
        {"across an edge: cut at the quad", 0, 0, 100, 100, kUv, kFull, false, {-0.5f, 0.2f, 0.5f, 0.6f},
         {0, 40, 50, 80}},
        {"a sprite's corner of the atlas", 20, 10, 60, 30, {0.5f, 0.25f, 0.75f, 0.5f}, kFull, false,
         {0.55f, 0.3f, 0.7f, 0.45f}, {28, 14, 52, 26}},
        {"see-through tint: none", 0, 0, 100, 100, kUv, {1, 1, 1, 0.5f}, false, part, {}},
        {"opaque sprite: the whole quad", 0, 0, 100, 100, kUv, kFull, true, part, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList l;
        // In the atlas corner case u 0.55 lies 0.2 of the way from 0.5 to 0.75, so the left edge
        // is 20 + 0.2 * 40 = 28. For y, v 0.45 lies 0.2 of the way down from 0.5, giving 10 + 0.2
        // * 20 = 14.
        l.quad(c.x0, c.y0, c.x1, c.y1, c.uv, c.tint, c.opaque, &c.solid);
        const Box& b = l.solid(0);
        EXPECT_NEAR(b.lx, c.expected.lx, 1e-3f);
        EXPECT_NEAR(b.ly, c.expected.ly, 1e-3f);
        EXPECT_NEAR(b.hx, c.expected.hx, 1e-3f);
        EXPECT_NEAR(b.hy, c.expected.hy, 1e-3f);
        EXPECT_EQ(l.anySolid(), !c.expected.empty());
    }
    DrawList none;
    // Without a solid rectangle or the opaque flag, a quad contributes no part even at full tint.
    none.quad(0, 0, 10, 10, kUv, kFull);
    EXPECT_TRUE(none.solid(0).empty());
    EXPECT_FALSE(none.anySolid());
}

TEST(SolidPass, ClippingKeepsCornerOrderAndTexturePositions) {
    // Mirrored in x (x0 > x1) with v0 at y1: the part keeps that order and
    // its texture positions follow the quad's.
    DrawList l;
    l.quad(100, 0, 0, 100, kUv, kFull);
    Vertex part[4];
    // The clip box reaches y 200 but the quad ends at 100, so the result is the overlap of the two
    // and not the clip box itself.
    ASSERT_TRUE(clipQuad(l.quadVertices(0), {25, 10, 50, 200}, part));
    EXPECT_EQ(boxOf(part), (Box{25, 10, 50, 100}));
    EXPECT_FLOAT_EQ(part[0].x, 50);
    // u runs from 0 at x 100 to 1 at x 0, so x 50 reads 0.5 and x 25 reads 0.75.
    EXPECT_FLOAT_EQ(part[0].u, 0.5f);
    EXPECT_FLOAT_EQ(part[1].x, 25);
    EXPECT_FLOAT_EQ(part[1].u, 0.75f);
    EXPECT_FLOAT_EQ(part[0].y, 10);
    EXPECT_FLOAT_EQ(part[0].v, 0.9f);
    EXPECT_FLOAT_EQ(part[2].y, 100);
    EXPECT_FLOAT_EQ(part[2].v, 0);
    EXPECT_FALSE(clipQuad(l.quadVertices(0), {200, 0, 300, 100}, part)) << "outside the quad";
}

TEST(SolidPass, FrontToBackPerPassWithDepthsBetweenQuads) {
    DrawList l;
    const UvRect inner{0.25f, 0.25f, 0.75f, 0.75f};
    l.beginPass({0, 0, 200, 100}, std::nullopt);
    l.quad(0, 0, 100, 100, kUv, kFull, false, &inner);  // 0: part 25..75
    l.quad(0, 0, 100, 100, kUv, kFull);                 // 1: none
    l.quad(100, 0, 200, 100, kUv, kFull, false, &inner); // 2: part 125..175
    l.beginPass({0, 50, 200, 50}, std::nullopt);
    l.quad(0, 0, 200, 100, kUv, kFull, true); // 3: all of it, within its own pass's scissor
    SolidPass s;
    s.build(l);
    ASSERT_EQ(s.runs.size(), 2u);
    // A run is the index of its first part and the number of parts, counted in parts and not in
    // vertices. Quad 1 has no part, so the first pass holds two and the second pass starts at part
    // 2.
    EXPECT_EQ(s.runs[0], (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(s.runs[1], (std::pair<std::size_t, std::size_t>{2, 1}));
    ASSERT_EQ(s.vertices.size(), 12u);
    EXPECT_EQ(boxOf(&s.vertices[0]), (Box{125, 25, 175, 75})) << "the pass's last quad first";
    EXPECT_EQ(boxOf(&s.vertices[4]), (Box{25, 25, 75, 75}));
    // The part keeps the quad's full height of 100 although its pass's scissor is only 50 high:
    // build does not cut to the scissor.
    EXPECT_EQ(boxOf(&s.vertices[8]), (Box{0, 0, 200, 100}));
    // Quads at 0.6, 0.2, -0.2, -0.6 (four of them: steps of 0.4); each part
    // half a step behind its own quad.
    ASSERT_EQ(s.depths.size(), 16u + 12u);
    // Depths follow list order across both passes and fall from quad to quad. They come first in
    // the array, four equal values a quad, including quad 1, which has no part.
    const float quads[] = {0.6f, 0.2f, -0.2f, -0.6f};
    for (std::size_t q = 0; q < 4; ++q)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(s.depths[q * 4 + i], quads[q], 1e-6f) << "quad " << q;
    // Parts are in vertex order, so these belong to quads 2, 0 and 3: -0.2 + 0.2, 0.6 + 0.2 and
    // -0.6 + 0.2. The first, 0.0, falls between quad 1 at 0.2 and quad 2 at -0.2.
    const float parts[] = {0.0f, 0.8f, -0.4f};
    for (std::size_t p = 0; p < 3; ++p)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(s.depths[16 + p * 4 + i], parts[p], 1e-6f) << "part " << p;
}

TEST(SolidPass, PartsFollowTrimsAndDrops) {
    DrawList l;
    const UvRect inner{0.1f, 0.1f, 0.9f, 0.9f};
    l.beginPass({0, 0, 200, 200}, std::nullopt);
    l.quad(0, 0, 100, 100, kUv, kFull, false, &inner); // trimmed to y >= 50 by the cover
    l.quad(0, 0, 10, 10, kUv, kFull, false, &inner);   // hidden whole
    l.quad(-5, -5, 105, 51, kUv, kFull, true);
    // Changes the list in place, so it has to come before build; otherwise the parts would be
    // those of the untrimmed quads.
    hideCovered(l);
    SolidPass s;
    s.build(l);
    ASSERT_EQ(s.vertices.size(), 8u) << "the cover and the trimmed quad; the hidden one has none";
    const Vertex* trimmed = &s.vertices[4];
    // The inner rectangle alone would give y 10..90; the trim raises the top to 50, one pixel
    // short of the cover's edge at 51.
    EXPECT_EQ(boxOf(trimmed), (Box{10, 50, 90, 90}));
    EXPECT_NEAR(trimmed[0].u, 0.1f, 1e-6f);
    // The texture follows the cut: y 50 is v 0.5, while the untouched bottom at y 90 keeps v 0.1.
    EXPECT_NEAR(trimmed[0].v, 0.5f, 1e-6f);
    EXPECT_NEAR(trimmed[2].u, 0.9f, 1e-6f);
    EXPECT_NEAR(trimmed[2].v, 0.1f, 1e-6f);
}
