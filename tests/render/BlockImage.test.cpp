// DXT5 atlas files: blocks written map back the same and decode close to
// the pixels encoded; a file that does not hold what its header says is
// refused; the pages of a mapping given back read again from the file.
#include "render/BlockImage.h"
#include "render/MappedFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

using namespace roadside::render;

namespace {

// A file path in a fresh folder, removed after the test.
struct TempFile {
    roadside::test::TempDir dir{"roadside-dxt5"};
    std::string path = dir.file("atlas.dxt5");
};

// Flat art: a red square with a soft edge on a clear ground, 16x8,
// premultiplied as the atlas holds it.
std::vector<std::uint8_t> art(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            if (x < 7) p[0] = 230, p[1] = 57, p[2] = 70, p[3] = 255;
            if (x == 7) p[0] = 115, p[1] = 29, p[2] = 35, p[3] = 128;
        }
    return px;
}

} // namespace

TEST(BlockImage, WritesMapsAndDecodesCloseToThePixels) {
    TempFile f;
    const int w = 16, h = 8;
    auto px = art(w, h);
    auto blocks = encodeBlocks(w, h, px.data());
    ASSERT_EQ(blocks.size(), blockBytes(w, h));
    ASSERT_EQ(blocks.size(), 8u * 16u);
    ASSERT_EQ(writeBlockImage(f.path, w, h, blocks.data()), "");
    int rw = 0, rh = 0;
    std::shared_ptr<const std::uint8_t> mapped;
    ASSERT_EQ(mapBlockImage(f.path, rw, rh, mapped), "");
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), mapped.get()));
    auto back = decodeBlocks(w, h, mapped.get());
    ASSERT_EQ(back.size(), px.size());
    for (std::size_t i = 0; i < px.size(); ++i)
        EXPECT_NEAR(back[i], px[i], 4) << "byte " << i;
    // One texel decoded alone is the texel of the whole decode.
    for (auto [x, y] : {std::pair{0, 0}, {7, 3}, {8, 5}, {15, 7}}) {
        auto t = blockTexel(w, mapped.get(), x, y);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t[static_cast<std::size_t>(c)], back[static_cast<std::size_t>((y * w + x) * 4 + c)])
                << x << "," << y;
    }
}

// A soft edge of premultiplied art in blocks: over any ground, each texel
// must draw between the art's colour and the ground, never darker than both
// (the block's colour and alpha steps out of line) nor lighter (a clear
// texel that is not black glows), and clear texels stay clear.
TEST(BlockImage, SoftEdgesDrawBetweenTheArtAndTheGround) {
    struct Case {
        const char* what;
        std::array<int, 3> colour;
    } cases[] = {
        {"pale green hill", {210, 240, 195}},
        {"white glyph", {255, 255, 255}},
        {"dark outline", {40, 40, 60}},
        {"red roof", {230, 57, 70}},
    };
    const std::array<std::array<int, 3>, 3> grounds{{{0, 0, 0}, {255, 255, 255}, {163, 216, 245}}};
    // Coverage falls across two blocks, in a different place on each row.
    const int w = 8, h = 4;
    const int ramp[h][w] = {{255, 255, 224, 160, 96, 32, 0, 0},
                            {255, 255, 255, 200, 128, 48, 8, 0},
                            {255, 240, 180, 120, 60, 0, 0, 0},
                            {255, 255, 255, 255, 170, 85, 0, 0}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
                for (std::size_t k = 0; k < 3; ++k)
                    p[k] = static_cast<std::uint8_t>((c.colour[k] * ramp[y][x] + 127) / 255);
                p[3] = static_cast<std::uint8_t>(ramp[y][x]);
            }
        auto back = decodeBlocks(w, h, encodeBlocks(w, h, px.data()).data());
        int worst = 0;
        for (int i = 0; i < w * h; ++i) {
            const std::uint8_t* d = &back[static_cast<std::size_t>(i * 4)];
            if (px[static_cast<std::size_t>(i * 4 + 3)] == 0) {
                EXPECT_EQ(d[0] + d[1] + d[2] + d[3], 0) << c.what << ": clear texel " << i;
                continue;
            }
            for (const auto& g : grounds)
                for (std::size_t k = 0; k < 3; ++k) {
                    int drawn = d[k] + g[k] * (255 - d[3]) / 255;
                    int lo = std::min(c.colour[k], g[k]), hi = std::max(c.colour[k], g[k]);
                    worst = std::max({worst, lo - drawn, drawn - hi});
                }
        }
        EXPECT_LE(worst, 16) << c.what << ": a texel draws " << worst << " outside its art and ground";
    }
}

TEST(BlockImage, RefusesFilesThatDoNotHoldWhatTheirHeaderSays) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not DXT5", std::string("RGBA\4\0\0\0\4\0\0\0", 12) + std::string(16, '\0')},
        {"one block short", std::string("DXT5\x08\0\0\0\4\0\0\0", 12) + std::string(16, '\0')},
        {"a side not a multiple of 4", std::string("DXT5\6\0\0\0\4\0\0\0", 12) + std::string(32, '\0')},
        {"empty", std::string("DXT5\0\0\0\0\4\0\0\0", 12)},
        {"no header", "DXT"},
    };
    for (const Case& c : cases) {
        TempFile f;
        std::ofstream(f.path, std::ios::binary) << c.bytes;
        int w = 0, h = 0;
        std::shared_ptr<const std::uint8_t> blocks;
        EXPECT_NE(mapBlockImage(f.path, w, h, blocks), "") << c.what;
    }
    int w = 0, h = 0;
    std::shared_ptr<const std::uint8_t> blocks;
    EXPECT_NE(mapBlockImage("/nonexistent/atlas.dxt5", w, h, blocks), "");
    EXPECT_NE(writeBlockImage("/nonexistent/atlas.dxt5", 4, 4, std::vector<std::uint8_t>(16).data()), "");
    EXPECT_NE(writeBlockImage("/tmp/never.dxt5", 6, 4, std::vector<std::uint8_t>(32).data()), "");
}

TEST(MappedFile, PagesGivenBackReadAgainFromTheFile) {
    TempFile f;
    std::string bytes(3 * 65536, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 + 5);
    std::ofstream(f.path, std::ios::binary) << bytes;
    std::shared_ptr<const std::uint8_t> map;
    std::size_t length = 0;
    bool mapped = false;
    ASSERT_EQ(mapFile(f.path, map, length, &mapped), "");
    ASSERT_EQ(length, bytes.size());
    EXPECT_TRUE(mapped);
    dropPages(map.get() + 100, 2 * 65536);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(map.get())));
}
