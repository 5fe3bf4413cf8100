// Sprite edges through the real renderer in a hidden window (run under Xvfb
// by ctest): a sprite whose opaque part ends in a soft texel and then clear
// texels, drawn sixteen times its size over a light background, must fade
// from its colour into the background without a darker line where linear
// filtering mixes an edge texel with a clear one; tints with alpha below 1
// (fades) keep their colour. Each case runs with the atlas as RGBA rows and
// as DXT5 blocks (uploaded as they are, or decoded first where ctest hides
// S3TC from Mesa).
//
//   roadside_sprite_edge_check
//
// Exit 0: passed, 1: failed, 77: no window or GL context here (skipped).
#include "render/BlockImage.h"
#include "render/DrawList.h"
#include "render/Font.h"
#include "render/FrameTexture.h"
#include "render/Renderer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace roadside;
using render::AtlasEntry;
using render::DrawList;
using render::FrameTexture;

namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kSprite{210, 240, 195}; // the pale green of a hill
constexpr Rgb kGround{163, 216, 245}; // the light blue of the sky behind it
constexpr int kAtlasW = 16, kAtlasH = 8;
constexpr int kScale = 16; // screen pixels per texel
constexpr int kFbW = 8 * kScale + 32, kFbH = 4 * kScale;

// The atlas as the packer writes it (premultiplied): one sprite 8 texels
// wide at x 4, opaque in its first six columns, half covered in the
// seventh, clear in the last (an edge inside a 4x4 block); the columns left
// of it repeat its edge as the packer's border does.
std::vector<std::uint8_t> atlasPixels() {
    std::vector<std::uint8_t> px(kAtlasW * kAtlasH * 4, 0);
    for (int y = 0; y < kAtlasH; ++y)
        for (int x = 0; x < 11; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kAtlasW + x) * 4)];
            int a = x == 10 ? 128 : 255;
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>((kSprite[static_cast<std::size_t>(k)] * a + 127) / 255);
            p[3] = static_cast<std::uint8_t>(a);
        }
    return px;
}

std::map<std::string, AtlasEntry> atlasIndex() {
    return {{"edge", {{4, 0, 8, kAtlasH}, {0.08f, 0.08f}}}};
}

struct Case {
    const char* what;
    Color tint;
    Rgb inside; // the sprite's colour on screen, tinted and faded over the ground
};

// Expected colours worked out by hand: sprite * tint * a + ground * (1 - a),
// with the tint in bytes as the vertex colour holds it (0.5 is 128/255).
const Case kCases[] = {
    {"no tint", {1, 1, 1, 1}, {210, 240, 195}},
    {"half faded", {1, 1, 1, 0.5f}, {187, 228, 220}},
    {"a quarter left", {1, 1, 1, 0.25f}, {175, 222, 232}},
    {"tinted", {0.5f, 0.5f, 1, 1}, {105, 120, 195}},
    {"tinted and half faded", {0.5f, 0.5f, 1, 0.5f}, {134, 168, 220}},
};

struct Form {
    const char* what;
    bool blocks;
    int tolerance; // DXT5 holds colours in 5-6-5 bits
};
const Form kForms[] = {{"RGBA", false, 2}, {"DXT5", true, 6}};

std::unique_ptr<FrameTexture> texture(const Form& form, const render::Font& font) {
    auto t = std::make_unique<FrameTexture>();
    auto px = atlasPixels();
    if (form.blocks) {
        auto blocks =
            std::make_shared<std::vector<std::uint8_t>>(render::encodeBlocks(kAtlasW, kAtlasH, px.data()));
        t->setBlockAtlas(kAtlasW, kAtlasH, std::shared_ptr<const std::uint8_t>(blocks, blocks->data()),
                         atlasIndex());
    } else {
        t->setAtlas(kAtlasW, kAtlasH, std::move(px), atlasIndex());
    }
    t->build(font);
    return t;
}

// One row across the drawn sprite, left to right, as RGB.
std::vector<Rgb> drawRow(render::Renderer& renderer, const FrameTexture& t, const Case& c) {
    DrawList list;
    list.beginPass({0, 0, kFbW, kFbH},
                   Color{kGround[0] / 255.0f, kGround[1] / 255.0f, kGround[2] / 255.0f, 1});
    list.quad(16, 0, 16 + 8 * kScale, kFbH, t.sprite("edge")->uv, c.tint);
    renderer.draw(list, kFbW, kFbH);
    auto px = renderer.readPixels(kFbW, kFbH);
    std::vector<Rgb> row;
    std::size_t y = kFbH / 2;
    for (std::size_t x = 0; x < kFbW; ++x) {
        const std::uint8_t* p = &px[(y * kFbW + x) * 4];
        row.push_back({p[0], p[1], p[2]});
    }
    return row;
}

std::string text(const Rgb& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    for (std::size_t k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    return true;
}

// Every channel between the sprite's colour and the ground's.
bool between(const Rgb& p, const Rgb& a, const Rgb& b, int tolerance) {
    for (std::size_t k = 0; k < 3; ++k)
        if (p[k] < std::min(a[k], b[k]) - tolerance || p[k] > std::max(a[k], b[k]) + tolerance) return false;
    return true;
}

int check(render::Renderer& renderer, const FrameTexture& t, const Form& form, const Case& c) {
    auto row = drawRow(renderer, t, c);
    int failed = 0;
    // Well inside the opaque texels, and well past the sprite.
    const Rgb inside = row[16 + 2 * kScale], outside = row[kFbW - 4];
    if (!near(inside, c.inside, form.tolerance)) {
        std::fprintf(stderr, "sprite edges: %s, %s: the sprite shows %s, not %s\n", form.what, c.what,
                     text(inside).c_str(), text(c.inside).c_str());
        ++failed;
    }
    if (!near(outside, kGround, 1)) {
        std::fprintf(stderr, "sprite edges: %s, %s: the ground shows %s, not %s\n", form.what, c.what,
                     text(outside).c_str(), text(kGround).c_str());
        ++failed;
    }
    for (int x = 16; x < 16 + 8 * kScale; ++x)
        if (!between(row[static_cast<std::size_t>(x)], c.inside, kGround, form.tolerance)) {
            std::fprintf(stderr, "sprite edges: %s, %s: pixel %d is %s, outside %s .. %s (a fringe)\n",
                         form.what, c.what, x, text(row[static_cast<std::size_t>(x)]).c_str(),
                         text(c.inside).c_str(), text(kGround).c_str());
            ++failed;
            break;
        }
    return failed;
}

} // namespace

int main() {
    if (!glfwInit()) return std::fprintf(stderr, "sprite edges: no display (skipped)\n"), 77;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(kFbW, kFbH, "sprite edges", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return std::fprintf(stderr, "sprite edges: no OpenGL ES 2 window (skipped)\n"), 77;
    }
    glfwMakeContextCurrent(window);
    int fbw = 0, fbh = 0;
    glfwGetFramebufferSize(window, &fbw, &fbh);
    int failed = 0;
    if (fbw < kFbW || fbh < kFbH) {
        std::fprintf(stderr, "sprite edges: the framebuffer is %dx%d, smaller than %dx%d\n", fbw, fbh, kFbW,
                     kFbH);
        failed = 1;
    }
    render::Font noGlyphs;
    for (const Form& form : kForms) {
        if (failed) break;
        auto t = texture(form, noGlyphs);
        render::Renderer renderer;
        if (auto e = renderer.init(*t); !e.empty()) {
            std::fprintf(stderr, "sprite edges: %s: %s\n", form.what, e.c_str());
            ++failed;
            break;
        }
        for (const Case& c : kCases)
            failed += check(renderer, *t, form, c);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    if (!failed) std::printf("sprite edges: every case fades cleanly into the ground\n");
    return failed ? 1 : 0;
}
