// The atlas index and the frame texture's layout.
#include "render/FrameTexture.h"
#include "render/BlockImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "solid": [2, 3, 10, 20]}})",
         true,
         {{1, 2, 30, 40}, {0.3f, 0.4f}, false, {3, 5, 10, 20}}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "solid": [2, 3, 29, 20]}})", false, {}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "solid": [2, 3, 10]}})", false, {}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "parts": [[0, 0, 30, 20], [4, 20, 20, 20, 6, 22, 10, 10]]}})",
         true,
         {{1, 2, 30, 40}, {0.3f, 0.4f}, false, {}, {{{1, 2, 30, 20}}, {{5, 22, 20, 20}, {7, 24, 10, 10}}}}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "parts": [[0, 0, 31, 20]]}})", false, {}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "parts": [[0, 0, 30, 21], [0, 20, 30, 20]]}})",
         false,
         {}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "parts": [[0, 0, 30, 20, 0, 15, 10, 10]]}})",
         false,
         {}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "parts": [[0, 0, 30]]}})", false, {}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "parts": [[0, 0, 0, 20]]}})", false, {}},
        {R"({"car": {"x": 1, "y": 2, "w": 30, "h": 40, "parts": {}}})", false, {}},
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
            EXPECT_EQ(index["car"].solid, c.car.solid) << c.json;
            EXPECT_EQ(index["car"].parts, c.car.parts) << c.json;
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
    // Glyphs sit below the atlas, white at their coverage, premultiplied
    // (coverage in every channel, so a clear texel is black).
    bool drew = false;
    font.forEachGlyph("l", 24, [&](const render::Font::Glyph& g, float) {
        auto uv = t.glyph(g);
        EXPECT_GE(uv.v0 * static_cast<float>(t.height()), 16); // below the car
        auto p = px((uv.u0 + uv.u1) / 2, (uv.v0 + uv.v1) / 2);
        drew = p[3] > 0 && p[0] == p[3] && p[1] == p[3] && p[2] == p[3];
        auto corner = px(uv.u0, uv.v0);
        EXPECT_TRUE(corner[0] == corner[3] && corner[1] == corner[3] && corner[2] == corner[3])
            << int(corner[0]) << " " << int(corner[3]);
    });
    EXPECT_TRUE(drew);
}

// A DXT5 atlas: every piece lies on whole 4x4 blocks (the GPU takes blocks
// only there), the glyphs are blocks too and still read as white at their
// coverage (premultiplied: colour and alpha alike), and the sprites keep
// their colours.
TEST(FrameTexture, LaysABlockAtlasOnWholeBlocks) {
    render::Font font;
    ASSERT_EQ(font.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {24}), "");
    const int w = 512, h = 256;
    std::vector<std::uint8_t> px(w * h * 4, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = 30, p[1] = 120, p[2] = 200, p[3] = 255;
        }
    auto blocks = render::encodeBlocks(w, h, px.data());
    auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(blocks));
    FrameTexture t;
    t.setBlockAtlas(w, h, std::shared_ptr<const std::uint8_t>(shared, shared->data()),
                    {{"van", {{0, 0, 90, 30}, {0.9f, 0.3f}}}});
    t.build(font);
    EXPECT_TRUE(t.blocks());
    EXPECT_EQ(t.height() % 4, 0);
    auto pieces = t.pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& p : pieces) {
        EXPECT_TRUE(p.blocks);
        EXPECT_FALSE(p.mapped); // the pixels are in memory, not a file
        EXPECT_EQ(p.x % 4 + p.y % 4 + p.w % 4 + p.h % 4, 0) << p.x << "," << p.y << " " << p.w << "x" << p.h;
    }
    auto texel = [&](const render::UvRect& uv) {
        return t.texel(static_cast<int>((uv.u0 + uv.u1) / 2 * static_cast<float>(t.width())),
                       static_cast<int>((uv.v0 + uv.v1) / 2 * static_cast<float>(t.height())));
    };
    auto van = texel(t.sprite("van")->uv);
    EXPECT_NEAR(van[0], 30, 4);
    EXPECT_NEAR(van[1], 120, 4);
    EXPECT_NEAR(van[2], 200, 4);
    EXPECT_EQ(van[3], 255);
    auto white = texel(t.white());
    EXPECT_EQ(white[0] + white[1] + white[2] + white[3], 4 * 255);
    // The glyphs keep their coverage, within what blocks can hold, as the
    // same atlas uncompressed shows.
    FrameTexture plain;
    plain.setAtlas(w, h, px, {{"van", {{0, 0, 90, 30}, {0.9f, 0.3f}}}});
    plain.build(font);
    int covered = 0;
    font.forEachGlyph("Hello", 24, [&](const render::Font::Glyph& g, float) {
        const auto uv = t.glyph(g), uvPlain = plain.glyph(g);
        for (float f : {0.3f, 0.5f, 0.7f}) {
            auto at = [f](const FrameTexture& tex, const render::UvRect& r) {
                return tex.texel(
                    static_cast<int>((r.u0 + (r.u1 - r.u0) * f) * static_cast<float>(tex.width())),
                    static_cast<int>((r.v0 + (r.v1 - r.v0) * f) * static_cast<float>(tex.height())));
            };
            auto b = at(t, uv), p = at(plain, uvPlain);
            // Colour and alpha alike (else the edge draws darker or
            // lighter than the text), within the four colour steps a block
            // holds (a sixth of the block's range off at most).
            EXPECT_NEAR(b[0], b[3], 16);
            EXPECT_NEAR(b[3], p[3], 43);
            covered += p[3] > 0;
        }
    });
    EXPECT_GT(covered, 3);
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
        << R"({"width": 4096, "height": 2048, "sprites": {"car": {"x": 0, "y": 0, "w": 800, "h": 400, "units": [2, 1],
              "solid": [8, 4, 784, 392], "parts": [[0, 0, 400, 400, 8, 4, 392, 392], [400, 0, 400, 400]]},
              "sky": {"x": 0, "y": 404, "w": 4000, "h": 1600, "units": [6, 2.4]}}})";
    struct Case {
        float scale;
        int width, height;
        float solidLeft, solidRight; // texel coordinates linear sampling may use
    } cases[] = {{0.25f, 1024, 512, 3.5f, 196.5f},
                 {0.5f, 2048, 1024, 5.5f, 394.5f},
                 {0.75f, 3072, 1536, 7.5f, 592.5f}};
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
        ASSERT_TRUE(t.sprite("car")->solid.has_value());
        EXPECT_NEAR(t.sprite("car")->solid->u0 * static_cast<float>(t.width()), c.solidLeft, 1e-3);
        EXPECT_NEAR(t.sprite("car")->solid->u1 * static_cast<float>(t.width()), c.solidRight, 1e-3);
        EXPECT_FALSE(t.sprite("sky")->solid.has_value());
        // The parts in texture coordinates at this scale, the first one's
        // solid kept off its edges as the whole sprite's is.
        const auto& parts = t.sprite("car")->parts;
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_NEAR(parts[0].area.u1 * static_cast<float>(t.width()), 400 * c.scale, 1e-3);
        EXPECT_NEAR(parts[1].area.u0 * static_cast<float>(t.width()), 400 * c.scale, 1e-3);
        EXPECT_NEAR(parts[1].area.v1 * static_cast<float>(t.height()), 400 * c.scale, 1e-3);
        ASSERT_TRUE(parts[0].solid.has_value());
        EXPECT_NEAR(parts[0].solid->u0 * static_cast<float>(t.width()), c.solidLeft, 1e-3);
        EXPECT_NEAR(parts[0].solid->u1 * static_cast<float>(t.width()), 400 * c.scale - 1.5f, 1e-3);
        EXPECT_FALSE(parts[1].solid.has_value());
        EXPECT_TRUE(t.sprite("sky")->parts.empty());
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

// A block atlas loaded from its folder takes the glyphs' blocks from
// glyphs.dxt5 when that file holds these very glyphs, and encodes them
// itself when it holds others (another font size) or is damaged.
TEST(FrameTexture, TakesGlyphBlocksMadeAtBuildTimeOnlyForTheSameGlyphs) {
    const auto dir = std::filesystem::temp_directory_path() / "roadside-glyph-blocks";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const int w = 256, h = 64;
    std::vector<std::uint8_t> px(w * h * 4, 0);
    auto blocks = render::encodeBlocks(w, h, px.data());
    ASSERT_EQ(render::writeBlockImage((dir / "atlas.dxt5").string(), w, h, blocks.data()), "");
    std::ofstream(dir / "atlas.json") << R"({"van": [0, 0, 40, 20]})";
    auto glyphBlocks = [&](const render::Font& font) {
        FrameTexture t;
        EXPECT_EQ(t.loadAtlas(dir.string()), "");
        t.build(font);
        EXPECT_TRUE(t.blocks());
        const auto pieces = t.pieces();
        EXPECT_EQ(pieces.size(), 2u);
        const auto& g = pieces.back();
        return std::vector<std::uint8_t>(g.rgba, g.rgba + render::blockBytes(g.w, g.h));
    };
    render::Font font, other;
    ASSERT_EQ(font.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {20}), "");
    ASSERT_EQ(other.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf", {22}), "");
    const auto encoded = glyphBlocks(font);
    {
        FrameTexture t;
        ASSERT_EQ(t.loadAtlas(dir.string()), "");
        t.build(font);
        ASSERT_EQ(t.writeGlyphBlocks((dir / "glyphs.dxt5").string()), "");
    }
    EXPECT_EQ(glyphBlocks(font), encoded);
    // The file's blocks are what is used: marked ones show up.
    std::string file;
    {
        std::ifstream in(dir / "glyphs.dxt5", std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        file = ss.str();
    }
    std::string marked = file;
    marked[marked.size() - 1] = static_cast<char>(marked.back() ^ 0x5a);
    std::ofstream(dir / "glyphs.dxt5", std::ios::binary | std::ios::trunc) << marked;
    auto used = glyphBlocks(font);
    EXPECT_NE(used, encoded);
    EXPECT_EQ(used.back(), static_cast<std::uint8_t>(encoded.back() ^ 0x5a));
    // Other glyphs, or a file cut short: encoded here, as without the file.
    const auto otherEncoded = [&] {
        std::filesystem::remove(dir / "glyphs.dxt5");
        return glyphBlocks(other);
    }();
    std::ofstream(dir / "glyphs.dxt5", std::ios::binary | std::ios::trunc) << marked;
    EXPECT_EQ(glyphBlocks(other), otherEncoded);
    std::ofstream(dir / "glyphs.dxt5", std::ios::binary | std::ios::trunc) << file.substr(0, file.size() / 2);
    EXPECT_EQ(glyphBlocks(font), encoded);
    std::filesystem::remove_all(dir);
}
