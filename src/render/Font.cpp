/*
 * Bakes a TrueType font into one coverage bitmap at several heights and answers lookups from it.
 * Loading checks the file's table directory, estimates the rows needed, then packs all heights at
 * once, doubling the bitmap until they fit. Glyph boxes and advances are divided by the bake
 * height, so measuring and drawing share one unit whatever bake is used. Text goes through decode,
 * then bakeFor, then glyph, which falls back to '?'.
 */
#include "render/Font.h"

#include "platform/ReadFile.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>

namespace roadside::render {
namespace {

// Basic Latin, Latin-1 and Latin Extended-A: every text the game shows.
struct Range {
    int first, count;
};
// First code and count: 32 to 126, then 160 to 383. The control codes between them are left out.
constexpr Range kRanges[] = {{32, 95}, {160, 224}};

// stb_truetype trusts the file: check that the table directory and every
// table lie inside it before handing it over.
bool tablesInside(const std::vector<unsigned char>& f) {
    auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(f[at] << 8 | f[at + 1]); };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (f.size() < 12) return false;
    std::size_t tables = u16(4);
    // The directory is 12 bytes and 16 more a table, so 10 tables need 172 bytes. This must hold
    // before the loop reads any record.
    if (tables == 0 || 12 + 16 * tables > f.size()) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        std::size_t rec = 12 + 16 * i, offset = u32(rec + 8), length = u32(rec + 12);
        // The offset is checked first so that the subtraction cannot wrap, and the length is
        // compared with what remains, since offset + length could overflow where size_t has 32
        // bits.
        if (offset > f.size() || length > f.size() - offset) return false;
    }
    return true;
}

// Oversampling across: small sizes look better sampled from a wider bake.
int oversampling(float px) {
    return px < 40 ? 2 : 1;
}

// Rows the bakes take at the least: their glyph boxes' area over the
// bitmap's width. No lower bitmap holds them, so packing starts at the first
// height that may, instead of failing at each one below it first.
int fewestRows(const stbtt_fontinfo& info, const std::vector<float>& heights, int width) {
    long long area = 0;
    for (float px : heights) {
        const float scale = stbtt_ScaleForPixelHeight(&info, px);
        for (const Range& r : kRanges)
            for (int c = r.first; c < r.first + r.count; ++c) {
                const int glyph = stbtt_FindGlyphIndex(&info, c);
                if (glyph == 0) continue;
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                // Measured at the oversampled width, as the packer will draw it; otherwise the
                // area would come out too small for small sizes.
                stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale * static_cast<float>(oversampling(px)),
                                                scale, 0, 0, &x0, &y0, &x1, &y1);
                area += static_cast<long long>(x1 - x0) * (y1 - y0);
            }
    }
    // An area of 300000 over a width of 1024 gives 292 rows, so loading starts at a height of 512.
    // The cap keeps the result within int for huge glyph boxes.
    return static_cast<int>(std::min<long long>(area / width, 1 << 20));
}

} // namespace

std::vector<char32_t> Font::decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A stray continuation byte, or a sequence cut off by the end of the text, gives one '?'
        // and moves on a single byte, so the reads below stay inside s.
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = ok && (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : U'?');
        // After a bad continuation only the lead byte is skipped, so C3 41 comes out as '?' and
        // 'A' and no good character is lost.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::string Font::load(const std::string& path, std::vector<float> bakeHeights) {
    std::vector<unsigned char> ttf;
    if (!readFile(path, ttf)) return path + ": cannot open font";
    auto e = loadFromMemory(std::move(ttf), std::move(bakeHeights));
    return e.empty() ? e : path + ": " + e;
}

std::string Font::loadFromMemory(std::vector<unsigned char> ttf, std::vector<float> bakeHeights) {
    stbtt_fontinfo info;
    if (!tablesInside(ttf) || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return "not a TrueType font";
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // The descent is negative in font units: 1500 and -500 give 0.75. A font whose line has no
    // height gets the default share.
    ascent_ = asc - desc > 0 ? static_cast<float>(asc) / static_cast<float>(asc - desc) : 0.8f;
    // bakeFor takes the first bake tall enough and falls back to the last, so they must run from
    // small to large.
    std::sort(bakeHeights.begin(), bakeHeights.end());

    // Grow the bitmap until every bake fits. The packer puts each glyph as
    // low as it goes, so any bitmap tall enough packs them the same way.
    constexpr int kWidth = 1024;
    const int atLeast = fewestRows(info, bakeHeights, kWidth);
    int first = 256;
    while (first < atLeast)
        first *= 2;
    // Each try starts over with a cleared bitmap and no bakes, since glyphs packed at one height
    // have no place in the next. If the estimate is already past 4096 the loop is skipped and
    // loading fails.
    for (int h = first; h <= 4096; h *= 2) {
        width_ = kWidth;
        height_ = h;
        bitmap_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bitmap_.data(), width_, height_, 0, 1, nullptr))
            return "cannot pack glyphs";
        bakes_.clear();
        bool fits = true;
        for (float px : bakeHeights) {
            stbtt_PackSetOversampling(&pc, static_cast<unsigned>(oversampling(px)), 1);
            Bake bake{px, {}};
            for (const Range& r : kRanges) {
                std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(r.count));
                if (!stbtt_PackFontRange(&pc, ttf.data(), 0, px, r.first, r.count, chars.data())) {
                    fits = false;
                    break;
                }
                for (int i = 0; i < r.count; ++i) {
                    const stbtt_packedchar& pch = chars[static_cast<std::size_t>(i)];
                    // Characters the font lacks are not stored, so that glyph() finds nothing and
                    // gives '?' instead of the font's own missing-glyph box.
                    if (stbtt_FindGlyphIndex(&info, r.first + i) == 0) continue;
                    Glyph g;
                    g.x0 = pch.xoff / px;
                    g.x1 = pch.xoff2 / px;
                    // The packer's y runs down and the glyph's up, so top and bottom swap and
                    // change sign: at 26 pixels a yoff of -13 makes y1 0.5.
                    g.y0 = -pch.yoff2 / px;
                    g.y1 = -pch.yoff / px;
                    g.advance = pch.xadvance / px;
                    g.sx0 = pch.x0;
                    g.sy0 = pch.y0;
                    g.sx1 = pch.x1;
                    g.sy1 = pch.y1;
                    bake.glyphs[static_cast<char32_t>(r.first + i)] = g;
                }
                if (!fits) break;
            }
            if (!fits) break;
            bakes_.push_back(std::move(bake));
        }
        // Reached after a failed fit too, as the breaks above only leave the inner loops, so the
        // packer's memory is freed on each try.
        stbtt_PackEnd(&pc);
        if (fits) {
            // Keep only the rows the glyphs use.
            int rows = 1;
            for (const Bake& b : bakes_)
                for (auto& [c, g] : b.glyphs)
                    rows = std::max(rows, g.sy1 + 1);
            // Rows lie one after another and the width stays, so cutting the end off moves no
            // glyph: a lowest sy1 of 180 leaves 181 rows.
            height_ = std::min(height_, rows);
            bitmap_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
            return "";
        }
    }
    bakes_.clear();
    return "glyphs do not fit the bitmap";
}

// A bake may be stretched by up to a quarter before the next is taken: with 26 and 72, a line of
// 32 pixels uses 26 (32 * 0.8 = 25.6) and one of 33 uses 72. Above the tallest, that one is
// stretched. There must be at least one bake.
const Font::Bake& Font::bakeFor(float lineHeightPx) const {
    for (const Bake& b : bakes_)
        if (b.height >= lineHeightPx * 0.8f) return b;
    return bakes_.back();
}

const Font::Glyph* Font::glyph(const Bake& b, char32_t c) {
    auto it = b.glyphs.find(c);
    if (it == b.glyphs.end()) it = b.glyphs.find(U'?');
    return it == b.glyphs.end() ? nullptr : &it->second;
}

float Font::measure(std::string_view utf8) const {
    if (bakes_.empty()) return 0;
    float w = 0;
    forEachGlyph(utf8, bakes_.back().height, [&](const Glyph& g, float) { w += g.advance; });
    return w;
}

} // namespace roadside::render
