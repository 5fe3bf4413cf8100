/*
 * Joins a sprite atlas and a font's glyphs into one texture and answers where each lies in it. The
 * load and set methods only store the atlas pixels and the index; build() then finds a place for
 * the glyphs, fixes the texture's size and works out the sprites' coordinates, so it has to run
 * after them and before pieces(), texel(), sprite() or glyph(). Pixels are either RGBA or DXT5
 * blocks, and blocks_ decides how both the atlas and the glyph region are read. An external atlas
 * has an index here but no pixels.
 */
#include "render/FrameTexture.h"

#include "render/BlockImage.h"
#include "render/RawImage.h"
#include "render/SolidArea.h"

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace roadside::render {

// Returns "" or the first error. A sprite is either [x, y, w, h] or an object with those fields,
// which may sit under "frame".
std::string FrameTexture::parseIndex(const std::string& text, std::map<std::string, AtlasEntry>& out) {
    using nlohmann::json;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // turns into an error.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "atlas index is not a JSON object";
    const json* table = &doc;
    // The sprites may sit at the top level or under one of these keys; if both hold objects,
    // "frames" wins, being tried last.
    for (const char* wrapper : {"sprites", "frames"})
        if (doc.contains(wrapper) && doc[wrapper].is_object()) table = &doc[wrapper];
    std::map<std::string, AtlasEntry> result;
    for (auto& [name, v] : table->items()) {
        // The optional fields below are read from r as well, so with a "frame" they have to stand
        // inside it. The array form has none of them.
        const json* r = &v;
        if (v.is_object() && v.contains("frame")) r = &v["frame"];
        Rect rect;
        if (r->is_array() && r->size() == 4 &&
            std::all_of(r->begin(), r->end(), [](auto& e) { return e.is_number(); })) {
            rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
        } else if (r->is_object() && r->contains("x") && r->contains("y") && r->contains("w") &&
                   r->contains("h") && (*r)["x"].is_number() && (*r)["y"].is_number() &&
                   (*r)["w"].is_number() && (*r)["h"].is_number()) {
            rect = {(*r)["x"].get<float>(), (*r)["y"].get<float>(), (*r)["w"].get<float>(),
                    (*r)["h"].get<float>()};
        } else {
            // Only an unwrapped table may hold other things beside sprites. Inside "sprites" or
            // "frames" an entry that is no rectangle is an error, and so is an array of the wrong
            // shape at the top level.
            if (table == &doc && !v.is_object() && !v.is_array()) continue; // metadata such as "size"
            if (table == &doc && v.is_object() && !v.contains("x") && !v.contains("frame")) continue;
            return "atlas index: '" + name + "' is not a rectangle";
        }
        if (rect.w <= 0 || rect.h <= 0) return "atlas index: '" + name + "' has an empty rectangle";
        // Without "units" a sprite counts 100 pixels to the unit: 250 x 100 pixels become 2.5 x 1.
        Vec2 units{rect.w / 100, rect.h / 100};
        if (r->is_object() && r->contains("units")) {
            const json& u = (*r)["units"];
            if (!u.is_array() || u.size() != 2 || !u[0].is_number() || !u[1].is_number() ||
                u[0].get<float>() <= 0 || u[1].get<float>() <= 0)
                return "atlas index: '" + name + "' has bad units";
            units = {u[0].get<float>(), u[1].get<float>()};
        }
        bool opaque = r->is_object() && r->contains("opaque") && (*r)["opaque"].is_boolean() &&
                      (*r)["opaque"].get<bool>();
        Rect solid;
        if (r->is_object() && r->contains("solid")) {
            const json& a = (*r)["solid"];
            if (!a.is_array() || a.size() != 4 ||
                !std::all_of(a.begin(), a.end(), [](auto& e) { return e.is_number(); }))
                return "atlas index: '" + name + "' has a bad solid area";
            // Given relative to the sprite's corner but kept in atlas pixels: [8, 8, 20, 10] in a
            // sprite at (100, 40) becomes (108, 48, 20, 10). A zero size passes and later counts
            // as having no solid area.
            solid = {rect.x + a[0].get<float>(), rect.y + a[1].get<float>(), a[2].get<float>(),
                     a[3].get<float>()};
            if (solid.w < 0 || solid.h < 0 || solid.x < rect.x || solid.y < rect.y ||
                solid.x + solid.w > rect.x + rect.w || solid.y + solid.h > rect.y + rect.h)
                return "atlas index: '" + name + "' has a solid area outside the sprite";
        }
        std::vector<AtlasEntry::Part> parts;
        if (r->is_object() && r->contains("parts")) {
            const json& list = (*r)["parts"];
            if (!list.is_array()) return "atlas index: '" + name + "' has bad parts";
            auto inside = [](const Rect& in, const Rect& box) {
                return in.w > 0 && in.h > 0 && in.x >= box.x && in.y >= box.y &&
                       in.x + in.w <= box.x + box.w && in.y + in.h <= box.y + box.h;
            };
            for (const json& a : list) {
                // Four numbers are the part's area; four more are its solid area. Both are
                // relative to the sprite's corner, and the solid area has to lie inside its own
                // part.
                if (!a.is_array() || (a.size() != 4 && a.size() != 8) ||
                    !std::all_of(a.begin(), a.end(), [](auto& e) { return e.is_number(); }))
                    return "atlas index: '" + name + "' has a bad part";
                auto at = [&](std::size_t i) { return a[i].get<float>(); };
                AtlasEntry::Part part{{rect.x + at(0), rect.y + at(1), at(2), at(3)}};
                if (a.size() == 8) part.solid = {rect.x + at(4), rect.y + at(5), at(6), at(7)};
                if (!inside(part.area, rect) || (a.size() == 8 && !inside(part.solid, part.area)))
                    return "atlas index: '" + name + "' has a part outside the sprite";
                // Parts become separate quads, so a translucent pixel in two of them would be
                // blended twice. The comparisons are strict, so parts from 0 to 10 and from 10 to
                // 20 may touch.
                for (const AtlasEntry::Part& other : parts)
                    if (part.area.x < other.area.x + other.area.w &&
                        other.area.x < part.area.x + part.area.w &&
                        part.area.y < other.area.y + other.area.h && other.area.y < part.area.y + part.area.h)
                        return "atlas index: '" + name + "' has parts that overlap";
                parts.push_back(part);
            }
        }
        result[name] = {rect, units, opaque, solid, std::move(parts)};
    }
    // Handed over only once every entry has passed, so on an error the caller's map stays as it
    // was.
    out = std::move(result);
    return "";
}

std::string FrameTexture::readIndex(const std::string& dir, std::map<std::string, AtlasEntry>& out) {
    std::ifstream in(dir + "/atlas.json", std::ios::binary);
    if (!in) return dir + "/atlas.json: cannot open";
    std::ostringstream ss;
    ss << in.rdbuf();
    // Puts the file's path before the parser's message, which itself names only the sprite.
    if (auto e = parseIndex(ss.str(), out); !e.empty()) return dir + "/atlas.json: " + e;
    return "";
}

// For an atlas whose pixels the caller keeps. width and height are those of the actual image,
// while the index is in unscaled pixels: at scale 0.5 a sprite of 200 x 100 at (400, 0) becomes
// 100 x 50 at (200, 0). Units are left alone, so its size in units does not change.
std::string FrameTexture::loadExternalAtlas(const std::string& dir, int width, int height, float scale) {
    std::map<std::string, AtlasEntry> index;
    if (auto e = readIndex(dir, index); !e.empty()) return e;
    // Written as !(scale > 0) so that NaN is refused too.
    if (width <= 0 || height <= 0 || !(scale > 0)) return "the atlas image is empty";
    for (auto& [name, e] : index) {
        e.pixels = {e.pixels.x * scale, e.pixels.y * scale, e.pixels.w * scale, e.pixels.h * scale};
        auto scaled = [scale](const Rect& r) {
            return Rect{r.x * scale, r.y * scale, r.w * scale, r.h * scale};
        };
        e.solid = scaled(e.solid);
        for (AtlasEntry::Part& p : e.parts)
            p = {scaled(p.area), scaled(p.solid)};
    }
    setAtlas(width, height, std::shared_ptr<const std::uint8_t>(), std::move(index));
    // Set after setAtlas(), which clears it.
    external_ = true;
    return "";
}

std::string FrameTexture::loadAtlas(const std::string& dir) {
    std::map<std::string, AtlasEntry> index;
    if (auto e = readIndex(dir, index); !e.empty()) return e;
    int w = 0, h = 0, n = 0;
    std::string png = dir + "/atlas.png";
    // The build also writes the pixels in blocks where it can (desktop
    // builds); map them when they are at least as new as the PNG, or alone
    // (an installed game has no PNG).
    std::string packed = dir + "/atlas.dxt5";
    // Separate codes, since a missing PNG (ec1) lets the block file win, while a missing block
    // file (ec2) rules it out.
    std::error_code ec1, ec2;
    auto pngTime = std::filesystem::last_write_time(png, ec1);
    auto packedTime = std::filesystem::last_write_time(packed, ec2);
    std::shared_ptr<const std::uint8_t> blocks;
    bool mapped = false;
    // A block file that is absent, older than the PNG or refused by mapBlockImage() is not an
    // error; the PNG is decoded instead.
    if (!ec2 && (ec1 || packedTime >= pngTime) && mapBlockImage(packed, w, h, blocks, &mapped).empty()) {
        setBlockAtlas(w, h, std::move(blocks), std::move(index));
        // These two follow setBlockAtlas() because it goes through setAtlas(), which resets both.
        // With glyphDir_ set, build() looks for ready-made glyph blocks there.
        mapped_ = mapped;
        glyphDir_ = dir;
        return "";
    }
    // The 4 asks for RGBA whatever the file holds; n only receives the file's own channel count.
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
    if (!data) return png + ": cannot read image";
    // The buffer belongs to stb_image, so the last owner has to give it back through
    // stbi_image_free().
    std::shared_ptr<const std::uint8_t> rgba(
        data, [](const std::uint8_t* p) { stbi_image_free(const_cast<std::uint8_t*>(p)); });
    setAtlas(w, h, std::move(rgba), std::move(index));
    return "";
}

void FrameTexture::setAtlas(int width, int height, std::vector<std::uint8_t> rgba,
                            std::map<std::string, AtlasEntry> index) {
    // The pointer handed on shares ownership with the vector's holder but points at its bytes, so
    // the vector lives as long as atlas_ does.
    auto owned = std::make_shared<std::vector<std::uint8_t>>(std::move(rgba));
    setAtlas(width, height, std::shared_ptr<const std::uint8_t>(owned, owned->data()), std::move(index));
}

// All ways of setting an atlas end here, and the flags go back to plain RGBA; callers that need
// others set them afterwards. Sprite coordinates and glyph position still belong to the previous
// atlas until build() runs.
void FrameTexture::setAtlas(int width, int height, std::shared_ptr<const std::uint8_t> rgba,
                            std::map<std::string, AtlasEntry> index) {
    atlasW_ = width;
    atlasH_ = height;
    atlas_ = std::move(rgba);
    index_ = std::move(index);
    external_ = false;
    blocks_ = false;
    mapped_ = false;
    glyphDir_.clear();
}

void FrameTexture::setBlockAtlas(int width, int height, std::shared_ptr<const std::uint8_t> blocks,
                                 std::map<std::string, AtlasEntry> index) {
    setAtlas(width, height, std::move(blocks), std::move(index));
    blocks_ = true;
}

namespace {

constexpr char kGlyphMagic[4] = {'R', 'S', 'G', 'B'};
// Magic, fingerprint, width and height: 20 bytes before the blocks.
constexpr std::size_t kGlyphHead = 4 + 8 + 4 + 4;

// A 64-bit fingerprint of the glyphs' pixels and size, eight bytes at a time.
std::uint64_t fingerprint(const std::vector<std::uint8_t>& px, int w, int h) {
    // The size goes into the seed, so the same bytes laid out in another shape give another key.
    std::uint64_t k =
        0x9e3779b97f4a7c15ULL ^ (static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint32_t>(h));
    auto mix = [&k](std::uint64_t v) {
        k ^= v + 0x9e3779b97f4a7c15ULL + (k << 6) + (k >> 2);
        k *= 0xff51afd7ed558ccdULL;
    };
    std::size_t i = 0;
    for (; i + 8 <= px.size(); i += 8) {
        std::uint64_t v = 0;
        // Copies the bytes in the machine's own order, so keys agree only between machines of the
        // same byte order.
        std::memcpy(&v, px.data() + i, 8);
        mix(v);
    }
    for (; i < px.size(); ++i)
        mix(px[i]);
    return k ^ (k >> 29);
}

// Lowest byte first whatever the machine's order: 0x0102 in two bytes is written as 02 01. word()
// reads it back.
void putWord(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(v >> (8 * i) & 0xff);
}

std::uint64_t word(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    // The step through unsigned char matters: where char is signed, a byte of 0x80 or more would
    // be sign-extended and set all the higher bits. The caller makes sure that the bytes exist.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]))
             << (8 * i);
    return v;
}

// The blocks of glyphs.dxt5 when it holds glyphs of this fingerprint and
// size; empty otherwise.
std::vector<std::uint8_t> readGlyphBlocks(const std::string& path, std::uint64_t key, int w, int h) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string data = ss.str();
    const std::size_t bytes = blockBytes(w, h);
    // The length is compared first, so the word() calls after it stay inside the data.
    if (data.size() != kGlyphHead + bytes || data.compare(0, 4, kGlyphMagic, 4) != 0 ||
        word(data, 4, 8) != key || word(data, 12, 4) != static_cast<std::uint64_t>(w) ||
        word(data, 16, 4) != static_cast<std::uint64_t>(h))
        return {};
    return {data.begin() + static_cast<std::ptrdiff_t>(kGlyphHead), data.end()};
}

// Rectangles that only share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

// Places the glyph region first, since the texture's final size, by which all coordinates are
// divided, depends on it. It can run again with another font, because it starts from index_ and
// replaces its earlier results.
void FrameTexture::build(const Font& font) {
    constexpr int kWhite = 4;
    // A block atlas takes its pieces on whole 4x4 blocks.
    const int grain = blocks_ ? 4 : 1;
    // Rounds up to the grain: with 4, 5 becomes 8 and 8 stays 8.
    auto whole = [grain](int n) { return (n + grain - 1) / grain * grain; };
    int fontW = font.bitmapWidth(), fontH = font.bitmapHeight();
    // Right of the font bitmap come one clear column, the white patch of 4 and two spare columns.
    // A 512 x 256 bitmap needs 519 x 256, in blocks 520 x 256.
    int regionW = whole(fontW + kWhite + 3), regionH = whole(std::max(fontH, kWhite + 2));

    std::vector<Rect> taken;
    int used = 0;
    for (auto& [name, e] : index_) {
        const Rect& r = e.pixels;
        if (r.x < 0 || r.y < 0 || r.x + r.w > static_cast<float>(atlasW_) ||
            r.y + r.h > static_cast<float>(atlasH_))
            continue; // outside the image: treated as missing
        // Grown by 2 pixels on each side, so that glyphs and sprites keep a gap that filtering
        // does not cross.
        taken.push_back({r.x - 2, r.y - 2, r.w + 4, r.h + 4});
        used = std::max(used, static_cast<int>(std::ceil(r.y + r.h)) + 2);
    }
    // Rows below this hold no sprite and are left out of the texture.
    used = std::min(whole(used), atlasH_);
    // The glyphs go into a free corner of the atlas when there is one, else
    // below its lowest sprite, so the texture stays within what GPUs allow.
    bool placed = false;
    // Searches from the top, right to left. The step of 16 is a multiple of the block size, so a
    // start on a block boundary stays on one.
    for (int y = 0; !placed && y + regionH <= used; y += 16)
        for (int x = (atlasW_ - regionW) / grain * grain; !placed && x >= 0; x -= 16) {
            Rect region{static_cast<float>(x), static_cast<float>(y), static_cast<float>(regionW),
                        static_cast<float>(regionH)};
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const Rect& t) { return overlaps(t, region); })) {
                fontX_ = x, fontY_ = y;
                placed = true;
            }
        }
    if (!placed) fontX_ = 0, fontY_ = used;
    // The region may be wider than the atlas when it lies below it.
    width_ = std::max({atlasW_, regionW, 8});
    height_ = std::max(used, fontY_ + regionH);
    atlasRows_ = used;

    // Glyphs are white at their coverage, premultiplied (coverage in every
    // channel), so a tint colours the text.
    fontRegionW_ = regionW;
    fontRegionH_ = regionH;
    // Starts all clear, which leaves the gaps around the glyphs and the white patch transparent.
    fontRgba_.assign(static_cast<std::size_t>(regionW) * static_cast<std::size_t>(regionH) * 4, 0);
    for (int y = 0; y < fontH; ++y)
        for (int x = 0; x < fontW; ++x) {
            std::size_t p = (static_cast<std::size_t>(y) * static_cast<std::size_t>(regionW) +
                             static_cast<std::size_t>(x)) *
                            4;
            std::fill_n(fontRgba_.begin() + static_cast<std::ptrdiff_t>(p), 4,
                        font.bitmap()[static_cast<std::size_t>(y) * static_cast<std::size_t>(fontW) +
                                      static_cast<std::size_t>(x)]);
        }
    int wx = fontW + 1, wy = 1;
    for (int y = 0; y < kWhite; ++y)
        for (int x = 0; x < kWhite; ++x) {
            std::size_t p = (static_cast<std::size_t>(wy + y) * static_cast<std::size_t>(regionW) +
                             static_cast<std::size_t>(wx + x)) *
                            4;
            std::fill_n(fontRgba_.begin() + static_cast<std::ptrdiff_t>(p), 4, 255);
        }
    if (blocks_) {
        // Taken while fontRgba_ still holds RGBA; a few lines on it holds blocks instead, in spite
        // of its name.
        glyphKey_ = fingerprint(fontRgba_, regionW, regionH);
        auto made = glyphDir_.empty()
                        ? std::vector<std::uint8_t>{}
                        : readGlyphBlocks(glyphDir_ + "/glyphs.dxt5", glyphKey_, regionW, regionH);
        // Encoding is the fallback for a glyph file that is absent or was made from other glyphs,
        // which the fingerprint tells.
        fontRgba_ = made.empty() ? encodeBlocks(regionW, regionH, fontRgba_.data()) : std::move(made);
    }
    float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    float ax = static_cast<float>(fontX_ + wx), ay = static_cast<float>(fontY_ + wy);
    // Runs between the centres of the patch's two middle texels, so linear filtering mixes white
    // with white only. With ax = 513, u goes from 514.5 to 515.5 over the width.
    white_ = {(ax + 1.5f) / fw, (ay + 1.5f) / fh, (ax + 2.5f) / fw, (ay + 2.5f) / fh};

    sprites_.clear();
    for (auto& [name, entry] : index_) {
        const Rect& r = entry.pixels;
        // Sprites outside the image get no entry, so sprite() returns null for them.
        if (r.x < 0 || r.y < 0 || r.x + r.w > static_cast<float>(atlasW_) ||
            r.y + r.h > static_cast<float>(atlasRows_))
            continue;
        // Half a texel in, so filtering never picks up a neighbour.
        SpriteInfo& info = sprites_[name] = {
            {(r.x + 0.5f) / fw, (r.y + 0.5f) / fh, (r.x + r.w - 0.5f) / fw, (r.y + r.h - 0.5f) / fh},
            r.w,
            r.h,
            entry.units,
            entry.opaque,
            std::nullopt,
            {}};
        // Where sampling reads only the texels of the rectangle q.
        auto solidUv = [fw, fh](const Rect& q) -> std::optional<UvRect> {
            float lx = 0, hx = 0, ly = 0, hy = 0;
            if (q.w > 0 && q.h > 0 && solidSpan(q.x, q.x + q.w, 1, lx, hx) &&
                solidSpan(q.y, q.y + q.h, 1, ly, hy))
                return UvRect{lx / fw, ly / fh, hx / fw, hy / fh};
            return std::nullopt;
        };
        info.solid = solidUv(entry.solid);
        // A part's area keeps its full edges, without the half texel taken off the sprite, because
        // quadParts() cuts it to the sprite's quad anyway.
        for (const AtlasEntry::Part& p : entry.parts)
            info.parts.push_back(
                {{p.area.x / fw, p.area.y / fh, (p.area.x + p.area.w) / fw, (p.area.y + p.area.h) / fh},
                 solidUv(p.solid)});
    }
}

// Writes the layout that readGlyphBlocks() checks, so that a later build() with the same glyphs
// can skip encoding. Call it after build() and before releasePixels(), which empties the glyph
// pixels.
std::string FrameTexture::writeGlyphBlocks(const std::string& path) const {
    if (!blocks_ || fontRgba_.empty()) return "no glyph blocks: the atlas is not in blocks";
    // The magic has no terminating zero, so its length has to be given.
    std::string out(kGlyphMagic, 4);
    putWord(out, glyphKey_, 8);
    putWord(out, static_cast<std::uint64_t>(fontRegionW_), 4);
    putWord(out, static_cast<std::uint64_t>(fontRegionH_), 4);
    out.append(reinterpret_cast<const char*>(fontRgba_.data()), fontRgba_.size());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return file ? "" : path + ": cannot write";
}

// The atlas comes first and the glyphs second, since the glyph region may lie in a free corner of
// the atlas and has to overwrite it. Pixel pointers are borrowed: they end with releasePixels(), a
// new atlas or another build(). An external atlas is listed with a null pointer.
std::vector<FrameTexture::Piece> FrameTexture::pieces() const {
    std::vector<Piece> out;
    if (atlasRows_ > 0 && external_)
        out.push_back({0, 0, atlasW_, atlasRows_, nullptr});
    else if (atlasRows_ > 0 && atlas_)
        out.push_back({0, 0, atlasW_, atlasRows_, atlas_.get(), blocks_, mapped_});
    if (!fontRgba_.empty())
        out.push_back({fontX_, fontY_, fontRegionW_, fontRegionH_, fontRgba_.data(), blocks_});
    return out;
}

// A place that no piece with pixels covers, such as one in an external atlas, reads as transparent
// black.
std::array<std::uint8_t, 4> FrameTexture::texel(int x, int y) const {
    // Later pieces lie over earlier ones, as they are uploaded.
    std::array<std::uint8_t, 4> c{0, 0, 0, 0};
    for (const Piece& p : pieces())
        if (p.rgba && x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h) {
            if (p.blocks) {
                // Blocks cannot be indexed by texel, so the block around this one is decoded for
                // each call.
                c = blockTexel(p.w, p.rgba, x - p.x, y - p.y);
                continue;
            }
            const std::uint8_t* q =
                p.rgba + (static_cast<std::size_t>(y - p.y) * static_cast<std::size_t>(p.w) +
                          static_cast<std::size_t>(x - p.x)) *
                             4;
            c = {q[0], q[1], q[2], q[3]};
        }
    return c;
}

// With atlasRows_ at 0 and no glyph pixels, pieces() comes back empty, for an external atlas too.
// Sizes and the sprite table stay, so sprite() and glyph() go on answering.
void FrameTexture::releasePixels() {
    atlas_.reset();
    fontRgba_ = {};
    atlasRows_ = 0;
}

// The pointer goes into the table that build() clears, so it must not be kept across another
// build().
const SpriteInfo* FrameTexture::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

// Glyph rectangles count from the font bitmap's corner, which is also the region's, so adding the
// region's position is enough. Unlike sprites they are not drawn in by half a texel.
UvRect FrameTexture::glyph(const Font::Glyph& g) const {
    float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    return {(fontX_ + g.sx0) / fw, (fontY_ + g.sy0) / fh, (fontX_ + g.sx1) / fw, (fontY_ + g.sy1) / fh};
}

} // namespace roadside::render
