// A sprite's solid area: the largest rectangle of fully opaque texels of its
// raster, and the span inside it that linear sampling of the atlas may
// use at each scale the web page rasterizes at without reading a texel
// that is not fully opaque.
#include "render/SolidArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace roadside::render;

namespace {

// RGBA rows of a w x h raster, alpha from `alpha(x, y)` (0..255).
template <class F> std::vector<std::uint8_t> raster(int w, int h, F alpha) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4, 200);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y * w + x) * 4 + 3] = static_cast<std::uint8_t>(alpha(x, y));
    return px;
}

// A rounded rectangle of w x h units with corner radius r, rasterized at
// `scale` texels a unit: each texel's alpha is the share of it the shape
// covers (16 x 16 samples), as a vector rasterizer gives.
std::vector<std::uint8_t> roundedPanel(float w, float h, float r, float scale, int& tw, int& th) {
    tw = static_cast<int>(std::lround(w * scale));
    th = static_cast<int>(std::lround(h * scale));
    auto inside = [&](float x, float y) {
        float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    return raster(tw, th, [&](int x, int y) {
        int n = 0;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
                n += inside((static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 16) / scale,
                            (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 16) / scale);
        return n * 255 / 256;
    });
}

int alphaAt(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    return px[static_cast<std::size_t>(y * w + x) * 4 + 3];
}

// Linear filtering as the GL does it, clamped to the image: the alpha of a
// sample at texel coordinates (tx, ty) (texel i's centre at i + 0.5).
float sampleAlpha(const std::vector<std::uint8_t>& px, int w, int h, float tx, float ty) {
    float fx = tx - 0.5f, fy = ty - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        return static_cast<float>(alphaAt(px, w, std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)));
    };
    return (at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax) * (1 - ay) +
           (at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax) * ay;
}

} // namespace

TEST(SolidArea, LargestRectangleOfOpaqueTexels) {
    struct Case {
        const char* what;
        int w, h;
        int (*alpha)(int x, int y);
        TexelRect expected;
    };
    const Case cases[] = {
        {"all opaque", 8, 6, [](int, int) { return 255; }, {0, 0, 8, 6}},
        {"all clear", 8, 6, [](int, int) { return 0; }, {}},
        {"nearly opaque counts as clear", 8, 6, [](int, int) { return 254; }, {}},
        {"a clear border",
         8,
         6,
         [](int x, int y) { return x > 0 && y > 0 && x < 7 && y < 5 ? 255 : 0; },
         {1, 1, 6, 4}},
        {"two blocks: the larger wins",
         10,
         4,
         [](int x, int) { return x < 3 || x >= 5 ? 255 : 100; },
         {5, 0, 5, 4}},
        {"a plus sign: the taller bar (5 x 2 against 1 x 5 or 2 x 5)",
         5,
         5,
         [](int x, int y) { return (y == 2 || y == 3) || (x == 2 || x == 3) ? 255 : 0; },
         {0, 2, 5, 2}},
        {"a hole in the middle column",
         3,
         3,
         [](int x, int y) { return x == 1 && y == 1 ? 0 : 255; },
         {0, 0, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto px = raster(c.w, c.h, c.alpha);
        TexelRect r = largestSolidRect(px.data(), c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

TEST(SolidArea, ARoundedCornerStaysOutside) {
    // A 64 x 48 panel with corners of radius 8: texels on a corner's curve
    // are not wholly covered, so the rectangle stops short of them.
    int w = 0, h = 0;
    auto px = roundedPanel(64, 48, 8, 1, w, h);
    TexelRect r = largestSolidRect(px.data(), w, h);
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.w, 58);
    EXPECT_EQ(r.h, 44);
    auto allSolid = [&](int x0, int y0, int x1, int y1) {
        if (x0 < 0 || y0 < 0 || x1 > w || y1 > h) return false;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (alphaAt(px, w, x, y) != 255) return false;
        return true;
    };
    EXPECT_TRUE(allSolid(r.x, r.y, r.x + r.w, r.y + r.h));
    // One texel more on any side takes in part of a corner.
    EXPECT_FALSE(allSolid(r.x - 1, r.y, r.x + r.w, r.y + r.h));
    EXPECT_FALSE(allSolid(r.x, r.y - 1, r.x + r.w, r.y + r.h));
    EXPECT_FALSE(allSolid(r.x, r.y, r.x + r.w + 1, r.y + r.h));
    EXPECT_FALSE(allSolid(r.x, r.y, r.x + r.w, r.y + r.h + 1));
}

TEST(SolidArea, SpanAtEachWebScaleSamplesOnlyOpaqueTexels) {
    // The panel's solid rectangle found at scale 1, then the atlas
    // rasterized again at each scale the page uses: every sample in the
    // span, corners included, reads alpha 255 only.
    int w1 = 0, h1 = 0;
    auto px1 = roundedPanel(64, 48, 8, 1, w1, h1);
    TexelRect r = largestSolidRect(px1.data(), w1, h1);
    struct Case {
        float scale;
        float lx, hx, ly, hy; // the span, in texels of that raster
    };
    const Case cases[] = {
        {0.25f, 2.5f, 13.5f, 2.5f, 9.5f},
        {0.5f, 3.5f, 28.5f, 2.5f, 21.5f},
        {0.75f, 4.5f, 43.5f, 3.5f, 32.5f},
        {1.0f, 4.5f, 59.5f, 3.5f, 44.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        float lx = 0, hx = 0, ly = 0, hy = 0;
        ASSERT_TRUE(solidSpan(static_cast<float>(r.x), static_cast<float>(r.x + r.w), c.scale, lx, hx));
        ASSERT_TRUE(solidSpan(static_cast<float>(r.y), static_cast<float>(r.y + r.h), c.scale, ly, hy));
        EXPECT_FLOAT_EQ(lx, c.lx);
        EXPECT_FLOAT_EQ(hx, c.hx);
        EXPECT_FLOAT_EQ(ly, c.ly);
        EXPECT_FLOAT_EQ(hy, c.hy);
        int w = 0, h = 0;
        auto px = roundedPanel(64, 48, 8, c.scale, w, h);
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) {
                float tx = lx + (hx - lx) * static_cast<float>(i) / 40,
                      ty = ly + (hy - ly) * static_cast<float>(j) / 40;
                ASSERT_EQ(sampleAlpha(px, w, h, tx, ty), 255.0f) << "at " << tx << "," << ty;
            }
    }
}

TEST(SolidArea, TooNarrowLeavesNoSpan) {
    struct Case {
        float a, b, scale;
        bool any;
    };
    const Case cases[] = {
        {0, 12, 0.25f, false}, // 3 texels: nothing once a texel and a half goes from each side
        {0, 16, 0.25f, true},  // 4 texels: the middle one
        {3, 9, 1, true},       // 6 texels at full scale
        {10, 10, 1, false},    // empty
        {0, 40, 0, false},     // no scale
    };
    for (const Case& c : cases) {
        float lo = 0, hi = 0;
        EXPECT_EQ(solidSpan(c.a, c.b, c.scale, lo, hi), c.any) << c.a << ".." << c.b << " at " << c.scale;
    }
}
