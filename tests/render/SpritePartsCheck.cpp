// A sprite drawn as its parts (render/SpriteParts.h) through the real
// renderer in a hidden window (run under Xvfb by ctest) shows the same
// pixels as the sprite drawn whole: hills with a wide clear sky above them,
// at sizes from half the atlas's (the least the drawer draws parts at) to
// three times it, at fractional
// places and mirrored, over a patterned ground, with the atlas as RGBA rows
// and as DXT5 blocks. A cut quad's texture is interpolated from its own
// corners, so where the texture jumps between texels (these hills' stripes
// jump by 90 levels) a few pixels may differ by a level or two; a piece
// drawn twice, a gap or an edge left out differ by far more, or in many.
//
//   roadside_sprite_parts_check
//
// Exit 0: passed, 1: failed, 77: no window or GL context here (skipped).
#include "render/BlockImage.h"
#include "render/DrawList.h"
#include "render/Font.h"
#include "render/FrameTexture.h"
#include "render/Renderer.h"
#include "render/SpriteParts.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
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

constexpr int kAtlasW = 256, kAtlasH = 128;
constexpr int kSpriteX = 4, kSpriteY = 4, kSpriteW = 240, kSpriteH = 120;
constexpr int kFbW = 400, kFbH = 400;
constexpr int kReach = 5; // what the desktop's packer keeps

// Green hills along the bottom of the sprite, clear above them, their
// edges soft (premultiplied, as the packer writes the atlas).
std::vector<std::uint8_t> atlasPixels() {
    std::vector<std::uint8_t> px(kAtlasW * kAtlasH * 4, 0);
    for (int y = 0; y < kSpriteH; ++y)
        for (int x = 0; x < kSpriteW; ++x) {
            const float top =
                70 - 22 * std::sin(static_cast<float>(x) / 19) - 9 * std::sin(static_cast<float>(x) / 7);
            const float a = std::clamp(static_cast<float>(y) + 0.5f - top, 0.0f, 1.0f);
            const int shade = 120 + (x * 3 + y) % 90;
            std::uint8_t* p = &px[static_cast<std::size_t>(((kSpriteY + y) * kAtlasW + kSpriteX + x) * 4)];
            const int rgba[4] = {shade / 3, shade, shade / 2, 255};
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(static_cast<float>(rgba[k]) * a));
        }
    return px;
}

std::map<std::string, AtlasEntry> atlasIndex(const std::vector<std::uint8_t>& px) {
    std::vector<std::uint8_t> sprite(static_cast<std::size_t>(kSpriteW * kSpriteH) * 4);
    for (int y = 0; y < kSpriteH; ++y)
        std::copy_n(&px[static_cast<std::size_t>(((kSpriteY + y) * kAtlasW + kSpriteX) * 4)], kSpriteW * 4,
                    &sprite[static_cast<std::size_t>(y * kSpriteW * 4)]);
    render::PartRules rules;
    rules.reach = kReach;
    AtlasEntry whole{{kSpriteX, kSpriteY, kSpriteW, kSpriteH}, {2.4f, 1.2f}};
    AtlasEntry parted = whole;
    for (const render::SpritePart& p : render::spriteParts(sprite.data(), kSpriteW, kSpriteH, rules)) {
        auto rect = [](const render::TexelRect& r) {
            return Rect{static_cast<float>(kSpriteX + r.x), static_cast<float>(kSpriteY + r.y),
                        static_cast<float>(r.w), static_cast<float>(r.h)};
        };
        parted.parts.push_back({rect(p.area), p.solid.empty() ? Rect{} : rect(p.solid)});
    }
    return {{"whole", whole}, {"parted", parted}};
}

struct Form {
    const char* what;
    bool blocks;
};
const Form kForms[] = {{"RGBA", false}, {"DXT5", true}};

std::unique_ptr<FrameTexture> texture(const Form& form, const render::Font& font) {
    auto t = std::make_unique<FrameTexture>();
    auto px = atlasPixels();
    auto index = atlasIndex(px);
    if (form.blocks) {
        auto blocks =
            std::make_shared<std::vector<std::uint8_t>>(render::encodeBlocks(kAtlasW, kAtlasH, px.data()));
        t->setBlockAtlas(kAtlasW, kAtlasH, std::shared_ptr<const std::uint8_t>(blocks, blocks->data()),
                         std::move(index));
    } else {
        t->setAtlas(kAtlasW, kAtlasH, std::move(px), std::move(index));
    }
    t->build(font);
    return t;
}

struct Placement {
    const char* what;
    float x, y, scale;
    bool mirrored;
};
const Placement kPlacements[] = {
    {"a half", 10.3f, 20.6f, 0.5f, false}, {"0.77", 31.45f, 7.2f, 0.77f, false},
    {"as packed", 12, 40, 1, false},       {"as packed, mirrored", 12.5f, 40.25f, 1, true},
    {"1.6", 3.7f, 11.1f, 1.6f, true},      {"three times", -211.3f, -47.9f, 3, false},
};

// A ground of stripes, so a piece drawn twice or a gap would show.
void ground(DrawList& list, const FrameTexture& t) {
    list.beginPass({0, 0, kFbW, kFbH}, Color{0.6f, 0.8f, 0.95f, 1});
    for (int i = 0; i < kFbW; i += 16)
        list.quad(static_cast<float>(i), 0, static_cast<float>(i + 8), kFbH, t.white(),
                  {0.9f, 0.5f, 0.3f, 1});
}

std::vector<std::uint8_t> drawn(render::Renderer& renderer, const FrameTexture& t, const char* sprite,
                                const Placement& p, int subpixelBits) {
    DrawList list;
    ground(list, t);
    const render::SpriteInfo& s = *t.sprite(sprite);
    render::UvRect uv = s.uv;
    if (p.mirrored) std::swap(uv.u0, uv.u1);
    const float x1 = p.x + kSpriteW * p.scale, y1 = p.y + kSpriteH * p.scale;
    if (s.parts.empty())
        list.quad(p.x, p.y, x1, y1, uv, {1, 1, 1, 1});
    else
        list.quadParts(p.x, p.y, x1, y1, uv, {1, 1, 1, 1}, s.parts, subpixelBits);
    renderer.draw(list, kFbW, kFbH);
    return renderer.readPixels(kFbW, kFbH);
}

int check(render::Renderer& renderer, const FrameTexture& t, const Form& form) {
    if (t.sprite("parted")->parts.empty()) {
        std::fprintf(stderr, "sprite parts: %s: the hills came out in no parts\n", form.what);
        return 1;
    }
    int failed = 0;
    for (const Placement& p : kPlacements) {
        const auto whole = drawn(renderer, t, "whole", p, renderer.subpixelBits());
        const auto parted = drawn(renderer, t, "parted", p, renderer.subpixelBits());
        int worst = 0, off = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const int d = std::abs(whole[i] - parted[i]);
            worst = std::max(worst, d);
            off += d > 0;
        }
        const int shown = static_cast<int>(kSpriteW * kSpriteH * p.scale * p.scale * 4);
        if (worst > 2 || off * 100 > std::min(shown, kFbW * kFbH * 4)) {
            std::fprintf(
                stderr,
                "sprite parts: %s, %s: channels differ from the whole sprite's by up to %d, %d of them\n",
                form.what, p.what, worst, off);
            ++failed;
        }
    }
    return failed;
}

} // namespace

int main() {
    if (!glfwInit()) return std::fprintf(stderr, "sprite parts: no display (skipped)\n"), 77;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(kFbW, kFbH, "sprite parts", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return std::fprintf(stderr, "sprite parts: no OpenGL ES 2 window (skipped)\n"), 77;
    }
    glfwMakeContextCurrent(window);
    int fbw = 0, fbh = 0;
    glfwGetFramebufferSize(window, &fbw, &fbh);
    int failed = 0;
    if (fbw < kFbW || fbh < kFbH) {
        std::fprintf(stderr, "sprite parts: the framebuffer is %dx%d, smaller than %dx%d\n", fbw, fbh, kFbW,
                     kFbH);
        failed = 1;
    }
    render::Font noGlyphs;
    for (const Form& form : kForms) {
        if (failed) break;
        auto t = texture(form, noGlyphs);
        render::Renderer renderer;
        if (auto e = renderer.init(*t); !e.empty()) {
            std::fprintf(stderr, "sprite parts: %s: %s\n", form.what, e.c_str());
            ++failed;
            break;
        }
        failed += check(renderer, *t, form);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    if (!failed) std::printf("sprite parts: the hills drawn in parts show what they show whole\n");
    return failed ? 1 : 0;
}
