// A sprite's parts: rectangles that do not overlap, hold every texel near
// one that is not clear (so nothing outside them draws anything), and each
// hold a solid rectangle of only fully opaque texels; wide clear margins
// are left out, and a rounded panel's solid area is held by more than one
// rectangle.
#include "render/SpriteParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace roadside::render;

namespace {

struct Raster {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    int alpha(int x, int y) const { return px[static_cast<std::size_t>(y * w + x) * 4 + 3]; }
};

// Alpha of each texel: the share of it (8 x 8 samples) inside the shape.
Raster draw(int w, int h, const std::function<bool(float, float)>& inside) {
    Raster r{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h) * 4, 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0;
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j)
                    n += inside(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 8,
                                static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 8);
            r.px[static_cast<std::size_t>(y * w + x) * 4 + 3] = static_cast<std::uint8_t>(n * 255 / 64);
        }
    return r;
}

// Hills along the bottom of a wide sprite, clear above them.
Raster hills() {
    return draw(600, 300,
                [](float x, float y) { return y > 170 - 40 * std::sin(x / 60) - 20 * std::sin(x / 23); });
}

// A house: a narrow chimney on a roof on a wide base.
Raster house() {
    return draw(400, 300, [](float x, float y) {
        return (x > 40 && x < 360 && y > 180) || (x > 120 && x < 280 && y > 90) ||
               (x > 180 && x < 220 && y > 20);
    });
}

// A panel with deep rounded corners.
Raster roundedPanel() {
    const float w = 400, h = 300, r = 60;
    return draw(400, 300, [=](float x, float y) {
        float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    });
}

Raster full(int w, int h) {
    return draw(w, h, [](float, float) { return true; });
}

bool within(const TexelRect& in, const TexelRect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

bool overlap(const TexelRect& a, const TexelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

long long area(const TexelRect& r) {
    return static_cast<long long>(r.w) * r.h;
}

// The properties every set of parts has, whatever the sprite.
void expectSound(const Raster& r, const std::vector<SpritePart>& parts, const PartRules& rules,
                 const std::string& what) {
    const TexelRect box{0, 0, r.w, r.h};
    EXPECT_LE(parts.size(), static_cast<std::size_t>(rules.maxParts)) << what;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const SpritePart& p = parts[i];
        EXPECT_FALSE(p.area.empty()) << what;
        EXPECT_TRUE(within(p.area, box)) << what << ": part " << i;
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(p.area, parts[j].area)) << what << ": parts " << i << " and " << j;
        if (p.solid.empty()) continue;
        EXPECT_TRUE(within(p.solid, p.area)) << what << ": part " << i << "'s solid";
        for (int y = p.solid.y; y < p.solid.y + p.solid.h; ++y)
            for (int x = p.solid.x; x < p.solid.x + p.solid.w; ++x)
                ASSERT_EQ(r.alpha(x, y), 255) << what << ": part " << i << "'s solid at " << x << "," << y;
    }
    // Every texel within reach of one that is not clear lies in a part
    // (texels that are not clear counted through a summed table).
    std::vector<int> sum(static_cast<std::size_t>((r.w + 1) * (r.h + 1)), 0);
    auto at = [&](int x, int y) -> int& { return sum[static_cast<std::size_t>(y * (r.w + 1) + x)]; };
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + (r.alpha(x, y) != 0 ? 1 : 0);
    std::vector<bool> held(static_cast<std::size_t>(r.w * r.h), false);
    for (const SpritePart& p : parts)
        for (int y = p.area.y; y < p.area.y + p.area.h; ++y)
            for (int x = p.area.x; x < p.area.x + p.area.w; ++x)
                held[static_cast<std::size_t>(y * r.w + x)] = true;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int lx = std::max(0, x - rules.reach), hx = std::min(r.w, x + rules.reach + 1);
            const int ly = std::max(0, y - rules.reach), hy = std::min(r.h, y + rules.reach + 1);
            const bool near = at(hx, hy) - at(lx, hy) - at(hx, ly) + at(lx, ly) > 0;
            if (!near) continue;
            ASSERT_TRUE(held[static_cast<std::size_t>(y * r.w + x)]) << what << ": texel " << x << "," << y;
        }
}

} // namespace

TEST(SpriteParts, LeaveOutClearMarginsAndHoldEverythingNearTheShape) {
    struct Case {
        const char* what;
        Raster raster;
        int reach;
        double mostDrawn; // share of the box the parts may cover at most
    } cases[] = {
        {"hills", hills(), 5, 0.62},
        {"house", house(), 5, 0.75},
        {"hills, the page's reach", hills(), 9, 0.66},
    };
    for (const Case& c : cases) {
        PartRules rules;
        rules.reach = c.reach;
        const auto parts = spriteParts(c.raster.px.data(), c.raster.w, c.raster.h, rules);
        ASSERT_FALSE(parts.empty()) << c.what;
        expectSound(c.raster, parts, rules, c.what);
        long long drawn = 0;
        for (const SpritePart& p : parts)
            drawn += area(p.area);
        EXPECT_LE(static_cast<double>(drawn), c.mostDrawn * c.raster.w * c.raster.h) << c.what;
    }
}

TEST(SpriteParts, ARoundedPanelHidesMoreThanItsLargestRectangle) {
    const Raster panel = roundedPanel();
    const PartRules rules;
    const auto parts = spriteParts(panel.px.data(), panel.w, panel.h, rules);
    expectSound(panel, parts, rules, "rounded panel");
    long long solid = 0;
    for (const SpritePart& p : parts)
        solid += area(p.solid);
    const TexelRect largest = largestSolidRect(panel.px.data(), panel.w, panel.h);
    EXPECT_GT(solid, area(largest) + 2 * 48 * 48);
}

TEST(SpriteParts, NoPartsWhereOneQuadIsAsGood) {
    struct Case {
        const char* what;
        Raster raster;
    } cases[] = {
        {"opaque", full(300, 200)},
        {"a small icon",
         draw(40, 40, [](float x, float y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 300; })},
        {"clear", draw(100, 100, [](float, float) { return false; })},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(spriteParts(c.raster.px.data(), c.raster.w, c.raster.h).empty()) << c.what;
}
