// The atlas index and the frame texture's layout.
#include "render/FrameTexture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace roadside;
using roadside::render::AtlasEntry;
using roadside::render::FrameTexture;

TEST(FrameTexture, ReadsTheAtlasIndexInItsForms) {
    struct Case {
        const char* json;
        bool ok;
        AtlasEntry car;
    } cases[] = {
        {R"({"car": [1, 2, 30, 40]})", true, {{1, 2, 30, 40}, {0.3f, 0.4f}}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40}})", true, {{1, 2, 30, 40}, {0.3f, 0.4f}}},
        {R"({"width": 64, "height": 64, "sprites": {"car": {"x": 1, "y": 2, "w": 30, "h": 40, "units": [3, 4]}}})",
         true,
         {{1, 2, 30, 40}, {3, 4}}},
        {R"({"frames": {"car": {"frame": {"x": 1, "y": 2, "w": 30, "h": 40}}}})",
         true,
         {{1, 2, 30, 40}, {0.3f, 0.4f}}},
        {R"({"sprites": {"car": {"x": 1, "y": 2, "w": 30, "h": 40, "units": [0, 4]}}})", false, {}},
        {R"({"car": [1, 2, 0, 40]})", false, {}},
        {R"({"sprites": {"car": "big"}})", false, {}},
        {R"([1, 2])", false, {}},
        {R"(not json)", false, {}},
    };
    for (const Case& c : cases) {
        std::map<std::string, AtlasEntry> index;
        std::string e = FrameTexture::parseIndex(c.json, index);
        EXPECT_EQ(e.empty(), c.ok) << c.json << ": " << e;
        if (c.ok) {
            EXPECT_EQ(index["car"].pixels, c.car.pixels) << c.json;
            EXPECT_NEAR(index["car"].units.x, c.car.units.x, 1e-5) << c.json;
            EXPECT_NEAR(index["car"].units.y, c.car.units.y, 1e-5) << c.json;
        }
    }
}

TEST(FrameTexture, PutsSpritesGlyphsAndWhiteInOneImage) {
    render::Font font;
    ASSERT_EQ(font.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {24}), "");
    FrameTexture t;
    std::vector<std::uint8_t> red(64 * 32 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4)
        red[i] = red[i + 3] = 255;
    // "outside" lies beyond the image and is dropped, so it draws as missing.
    t.setAtlas(64, 32, red, {{"car", {{0, 0, 32, 16}, {1, 0.5f}}}, {"outside", {{40, 20, 30, 30}, {1, 1}}}});
    t.build(font);

    ASSERT_NE(t.sprite("car"), nullptr);
    EXPECT_EQ(t.sprite("outside"), nullptr);
    EXPECT_EQ(t.sprite("car")->width, 32);
    auto px = [&](float u, float v) {
        return t.texel(static_cast<int>(u * static_cast<float>(t.width())),
                       static_cast<int>(v * static_cast<float>(t.height())));
    };
    const auto& car = t.sprite("car")->uv;
    EXPECT_EQ(px((car.u0 + car.u1) / 2, (car.v0 + car.v1) / 2)[0], 255);
    const auto& w = t.white();
    auto white = px((w.u0 + w.u1) / 2, (w.v0 + w.v1) / 2);
    EXPECT_EQ(white[0] + white[1] + white[2] + white[3], 4 * 255);
    // Glyphs sit below the atlas, white with coverage in alpha.
    bool drew = false;
    font.forEachGlyph("l", 24, [&](const render::Font::Glyph& g, float) {
        auto uv = t.glyph(g);
        EXPECT_GE(uv.v0 * static_cast<float>(t.height()), 16); // below the car
        auto p = px((uv.u0 + uv.u1) / 2, (uv.v0 + uv.v1) / 2);
        drew = p[0] == 255 && p[3] > 0;
    });
    EXPECT_TRUE(drew);
}

TEST(FrameTexture, PutsTheGlyphsInFreeAtlasSpaceSoTheTextureDoesNotGrow) {
    render::Font font;
    ASSERT_EQ(font.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {24}), "");
    FrameTexture t;
    Rect wide{0, 0, 900, 1000};
    t.setAtlas(2048, 1024, std::vector<std::uint8_t>(2048 * 1024 * 4, 255), {{"wide", {wide, {9, 10}}}});
    t.build(font);
    EXPECT_EQ(t.width(), 2048);
    EXPECT_EQ(t.height(), 1002);
    font.forEachGlyph("Hi", 24, [&](const render::Font::Glyph& g, float) {
        auto uv = t.glyph(g);
        EXPECT_GE(uv.u0 * static_cast<float>(t.width()), wide.w); // right of the sprite
    });
    auto w = t.white();
    EXPECT_GE(w.u0 * static_cast<float>(t.width()), wide.w);
}

// The web page holds the atlas pixels itself: the index (in units of the
// scale-1 atlas) is scaled to the page's image, the glyphs still go into a
// free corner of it, and the atlas piece comes first without pixels so the
// page's upload lies under the glyphs.
TEST(FrameTexture, ScalesAnExternalAtlasIndexAndLeavesItsPixelsToTheFrontEnd) {
    render::Font font;
    ASSERT_EQ(font.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {24}), "");
    const auto dir = std::filesystem::temp_directory_path() / "roadside-external-atlas";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "atlas.json")
        << R"({"width": 4096, "height": 2048, "sprites": {"car": {"x": 0, "y": 0, "w": 800, "h": 400, "units": [2, 1]},
              "sky": {"x": 0, "y": 404, "w": 4000, "h": 1600, "units": [6, 2.4]}}})";
    struct Case {
        float scale;
        int width, height;
    } cases[] = {{0.25f, 1024, 512}, {0.5f, 2048, 1024}, {0.75f, 3072, 1536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        FrameTexture t;
        ASSERT_EQ(t.loadExternalAtlas(dir.string(), c.width, c.height, c.scale), "");
        t.build(font);
        EXPECT_GE(t.width(), c.width); // wider only if the glyphs are
        ASSERT_NE(t.sprite("sky"), nullptr);
        EXPECT_EQ(t.sprite("sky")->width, 4000 * c.scale);
        EXPECT_EQ(t.sprite("sky")->units.x, 6);
        const auto& uv = t.sprite("car")->uv;
        EXPECT_NEAR(uv.u1 * static_cast<float>(t.width()), 800 * c.scale - 0.5f, 1e-3);
        auto pieces = t.pieces();
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].rgba, nullptr);
        EXPECT_EQ(pieces[0].w, c.width);
        EXPECT_LE(pieces[0].h, c.height);
        EXPECT_NE(pieces[1].rgba, nullptr);
        EXPECT_LE(pieces[1].y + pieces[1].h, t.height());
        // The glyphs lie over no sprite.
        for (Rect r : {Rect{0, 0, 800, 400}, Rect{0, 404, 4000, 1600}}) {
            const float x = r.x * c.scale, y = r.y * c.scale, w = r.w * c.scale, h = r.h * c.scale;
            const auto& g = pieces[1];
            EXPECT_TRUE(g.x >= x + w || g.x + g.w <= x || g.y >= y + h || g.y + g.h <= y)
                << r.x << "," << r.y;
        }
    }
    FrameTexture t;
    EXPECT_NE(t.loadExternalAtlas((dir / "none").string(), 64, 64, 1), "");
    EXPECT_NE(t.loadExternalAtlas(dir.string(), 0, 64, 1), "");
    std::filesystem::remove_all(dir);
}
