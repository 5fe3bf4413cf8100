#pragma once
// A TrueType font baked by stb_truetype into an alpha bitmap at a few pixel
// heights. Metrics are kept in line-height units (1 = one line, ascent to
// descent), so text measures the same at any size; drawing picks the bake
// closest above the wanted height so glyphs are only ever scaled down a bit.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace roadside::render {

class Font {
  public:
    struct Glyph {
        // Box relative to the pen on the baseline, y up, in line heights.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
        // Pixel rectangle in the bitmap.
        int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    };

    // Bakes the font file at the given line heights (pixels). Returns "" or
    // an error naming the file.
    std::string load(const std::string& path, std::vector<float> bakeHeights = {26, 72});
    std::string loadFromMemory(std::vector<unsigned char> ttf, std::vector<float> bakeHeights);
    bool loaded() const { return !bakes_.empty(); }

    int bitmapWidth() const { return width_; }
    int bitmapHeight() const { return height_; }
    const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }

    // Share of the line above the baseline.
    float ascent() const { return ascent_; }
    // Width of one line of UTF-8 text, in line heights.
    float measure(std::string_view utf8) const;
    // The glyphs of one line for a line height in pixels; unknown
    // characters use '?'.
    template <class F> void forEachGlyph(std::string_view utf8, float lineHeightPx, F&& emit) const {
        const Bake& b = bakeFor(lineHeightPx);
        float pen = 0;
        for (char32_t c : decode(utf8)) {
            const Glyph* g = glyph(b, c);
            if (!g) continue;
            emit(*g, pen);
            pen += g->advance;
        }
    }

    static std::vector<char32_t> decode(std::string_view utf8);

  private:
    struct Bake {
        float height;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    const Bake& bakeFor(float lineHeightPx) const;
    static const Glyph* glyph(const Bake& b, char32_t c);

    std::vector<Bake> bakes_;
    std::vector<std::uint8_t> bitmap_;
    int width_ = 0, height_ = 0;
    float ascent_ = 0.8f;
};

} // namespace roadside::render
