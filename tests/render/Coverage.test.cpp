// Screens shaded a frame: quads' pixels within their pass's scissor and the
// screen, over the screen's pixels.
#include "render/Coverage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace roadside;
using namespace roadside::render;

namespace {

const UvRect kUv{0.0f, 0.0f, 1.0f, 1.0f};
const Color kOpaque{1, 1, 1, 1};

// One beginPass call and the quads drawn under it. The boxes are raw corners, which may be
// reversed or reach off the screen.
struct PassOf {
    Rect scissor;
    std::vector<Box> quads;
};

} // namespace

TEST(Coverage, CountsEachQuadsPixelsInsideItsScissorAndTheScreen) {
    struct Case {
        const char* what;
        std::vector<PassOf> passes;
        // Expected pixels over the screen's 20000. Two overlapping quads give 20000 + 10000, so
        // 1.5: overlap is counted twice. The quad half off the screen keeps 50 x 100 = 5000, so
        // 0.25.
        double screens; // on a 100 x 200 screen
    };
    const Rect whole{0, 0, 100, 200};
    const std::vector<Case> cases = {
        {"nothing drawn", {{whole, {}}}, 0.0},
        {"one quad over the screen", {{whole, {{0, 0, 100, 200}}}}, 1.0},
        {"two quads over each other", {{whole, {{0, 0, 100, 200}, {0, 0, 100, 100}}}}, 1.5},
        {"mirrored corners count the same", {{whole, {{100, 200, 0, 100}}}}, 0.5},
        {"half off the screen", {{whole, {{50, -100, 150, 100}}}}, 0.25},
        {"outside its pass's scissor", {{{0, 0, 100, 100}, {{0, 100, 100, 200}}}}, 0.0},
        {"cut by its pass's scissor, not by another's",
         {{{0, 0, 50, 200}, {{0, 0, 100, 200}}}, {whole, {{0, 0, 100, 200}}}},
         1.5},
        {"collapsed to a point", {{whole, {{30, 30, 30, 30}}}}, 0.0},
    };
    for (const Case& c : cases) {
        DrawList l;
        for (const PassOf& p : c.passes) {
            // The pass must begin before its quads, so that they fall under its scissor.
            l.beginPass(p.scissor, std::nullopt);
            for (const Box& b : p.quads)
                l.quad(b.lx, b.ly, b.hx, b.hy, kUv, kOpaque);
        }
        EXPECT_DOUBLE_EQ(coverage(l, 100, 200), c.screens) << c.what;
    }
    // A zero width leaves no pixels to divide by, so the answer must be a plain 0 and not the NaN
    // of 0 / 0.
    EXPECT_EQ(coverage(DrawList{}, 0, 200), 0.0) << "no screen";
}
