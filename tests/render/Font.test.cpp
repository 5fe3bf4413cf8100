// The baked font: UTF-8 decoding, metrics in line heights, glyph coverage.
#include "render/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using roadside::render::Font;

namespace {

const Font& comfortaa() {
    static Font font = [] {
        Font f;
        EXPECT_EQ(f.load(ROADSIDE_SOURCE_DIR "/assets/fonts/Comfortaa-Bold.ttf"), "");
        return f;
    }();
    return font;
}

} // namespace

TEST(Font, DecodesUtf8AndReplacesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"", {}},
        {"A1 $", {U'A', U'1', U' ', U'$'}},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         {0x141, 0xF3, U'd', 0x17A}}, // Łódź
        {"\xE2\x82\xAC", {0x20AC}},   // euro sign
        {"a\xC3", {U'a', U'?'}},      // cut short
        {"\xFF"
         "b",
         {U'?', U'b'}},          // not a lead byte
        {"\xC3(", {U'?', U'('}}, // bad continuation
    };
    for (const Case& c : cases)
        EXPECT_EQ(Font::decode(c.text), c.expected) << c.text;
}

TEST(Font, MeasuresInLineHeightsAndBakesEveryGlyph) {
    const Font& f = comfortaa();
    ASSERT_TRUE(f.loaded());
    EXPECT_EQ(f.measure(""), 0);
    EXPECT_GT(f.measure("WWW"), f.measure("iii"));
    EXPECT_NEAR(f.measure("ab"), f.measure("a") + f.measure("b"), 1e-4);
    EXPECT_GT(f.ascent(), 0.5f);
    EXPECT_LT(f.ascent(), 1.0f);

    // Every glyph of a money text has coverage in the bitmap, at small and
    // large sizes; an unknown character falls back to '?'.
    for (float px : {20.0f, 90.0f}) {
        int glyphs = 0;
        f.forEachGlyph("$1.05\xE2\x98\x83", px, [&](const Font::Glyph& g, float) {
            ++glyphs;
            int covered = 0;
            for (int y = g.sy0; y < g.sy1; ++y)
                for (int x = g.sx0; x < g.sx1; ++x)
                    covered += f.bitmap()[static_cast<std::size_t>(y * f.bitmapWidth() + x)] > 128;
            EXPECT_GT(covered, 3) << "at " << px << " px";
        });
        EXPECT_EQ(glyphs, 6);
    }
}

TEST(Font, RefusesWhatIsNotAFont) {
    Font f;
    EXPECT_NE(f.loadFromMemory({'n', 'o', 'p', 'e'}, {24}), "");
    // A table directory that points past the end of the file.
    std::vector<unsigned char> cut = {0,   1,   0, 0, 0, 1, 0, 0, 0, 0,  0, 0, 'h',  'e',
                                      'a', 'd', 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0x10, 0};
    EXPECT_NE(f.loadFromMemory(cut, {24}), "");
    EXPECT_FALSE(f.loaded());
    EXPECT_NE(f.load("/nonexistent/font.ttf").find("cannot open"), std::string::npos);
}
