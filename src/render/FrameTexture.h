#pragma once
// The one texture every quad of a frame samples: the sprite atlas made at
// build time (atlas.png with atlas.json, name -> pixel rectangle), the
// baked glyphs below it and a small white block for plain rectangles. One
// texture means a pass never has to switch textures.
#include "platform/Math.h"
#include "render/DrawList.h"
#include "render/Font.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roadside::render {

struct SpriteInfo {
    UvRect uv;
    float width = 0, height = 0; // pixels in the atlas
    Vec2 units;                  // natural size in scene units
    bool opaque = false;         // every texel has alpha 1 (atlas index "opaque")
    // Where linear sampling reads only texels of alpha 1 (atlas index
    // "solid"), when the sprite has such a part.
    std::optional<UvRect> solid;
    // The parts it draws as (atlas index "parts"), each with its own solid
    // area; empty: the whole box with `solid`.
    std::vector<UvPart> parts{};
};

// One sprite of the atlas index: its pixels (from the top left) and its
// natural size in scene units (default: pixels / 100).
struct AtlasEntry {
    Rect pixels;
    Vec2 units;
    bool opaque = false;
    // The largest rectangle of texels with alpha 1, in the same units as
    // `pixels` (empty: none). The index gives it relative to the sprite.
    Rect solid{};
    // The rectangles the sprite draws as, which do not overlap, each with
    // its own solid rectangle (render/SpriteParts.h); in the same units as
    // `pixels`, given by the index relative to the sprite as [x, y, w, h]
    // or [x, y, w, h, solid x, y, w, h].
    struct Part {
        Rect area;
        Rect solid{};
        friend bool operator==(const Part&, const Part&) = default;
    };
    std::vector<Part> parts{};
    friend bool operator==(const AtlasEntry&, const AtlasEntry&) = default;
};

class FrameTexture {
  public:
    // Reads an atlas index: {"name": [x, y, w, h]} or {"name": {"x":..,
    // "y":.., "w":.., "h":.., "units": [w, h]}}, optionally wrapped in
    // "sprites" (what tools/atlas writes) or "frames".
    static std::string parseIndex(const std::string& jsonText, std::map<std::string, AtlasEntry>& out);

    // Loads atlas.png and atlas.json from a folder; the pixels come from
    // atlas.dxt5 instead where that is there and at least as new (desktop
    // builds). On an error the texture still builds without sprites (every
    // sprite then draws as missing).
    std::string loadAtlas(const std::string& dir);
    // The atlas pixels come from the front end (the web page rasterizes the
    // vector atlas itself): only the index is read, its rectangles scaled by
    // `scale` to an image of width x height. The atlas piece then has no
    // pixels here; the front end uploads them (Renderer's ExternalUpload).
    std::string loadExternalAtlas(const std::string& dir, int width, int height, float scale);
    // Uses an RGBA image and its index directly (tests, tools).
    void setAtlas(int width, int height, std::vector<std::uint8_t> rgba,
                  std::map<std::string, AtlasEntry> index);
    // The same with pixels someone else keeps (a mapped file), not copied.
    void setAtlas(int width, int height, std::shared_ptr<const std::uint8_t> rgba,
                  std::map<std::string, AtlasEntry> index);
    // The same with the pixels in DXT5 blocks (sides multiples of 4).
    void setBlockAtlas(int width, int height, std::shared_ptr<const std::uint8_t> blocks,
                       std::map<std::string, AtlasEntry> index);
    // Lays out the final image: atlas, glyphs of `font`, white block. With a
    // block atlas the glyphs are encoded too, on whole blocks; a block atlas
    // from loadAtlas takes them from the folder's glyphs.dxt5 instead when
    // that holds these very glyphs (written at build time: encoding them
    // well takes longer than the rest of the start).
    void build(const Font& font);
    // Writes the glyphs' blocks as build() made them, for build() to take
    // (roadside_glyph_blocks); "" or what failed.
    std::string writeGlyphBlocks(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // What to upload: rectangles of RGBA rows (premultiplied colour, as
    // every atlas given here must hold), later ones over earlier ones.
    // Texels outside every piece are never sampled. An external atlas is a
    // piece without pixels (`rgba` null). With a block atlas every piece
    // holds DXT5 blocks instead, on whole blocks.
    struct Piece {
        int x, y, w, h;
        const std::uint8_t* rgba;
        bool blocks = false;
        // The pixels are a file mapping: once uploaded, its pages may go.
        bool mapped = false;
    };
    bool blocks() const { return blocks_; }
    std::vector<Piece> pieces() const;
    std::array<std::uint8_t, 4> texel(int x, int y) const;
    // Frees the pixels once they are on the GPU.
    void releasePixels();

    const SpriteInfo* sprite(const std::string& name) const;
    std::size_t spriteCount() const { return sprites_.size(); }
    const UvRect& white() const { return white_; }
    UvRect glyph(const Font::Glyph& g) const;

  private:
    // Reads and parses <dir>/atlas.json.
    static std::string readIndex(const std::string& dir, std::map<std::string, AtlasEntry>& out);

    int atlasW_ = 0, atlasH_ = 0;
    std::shared_ptr<const std::uint8_t> atlas_;
    std::map<std::string, AtlasEntry> index_;
    bool external_ = false;
    bool blocks_ = false;
    bool mapped_ = false;
    std::string glyphDir_;       // where glyphs.dxt5 may be (a block atlas's folder)
    std::uint64_t glyphKey_ = 0; // what the glyphs' pixels were before encoding

    int width_ = 0, height_ = 0;
    int atlasRows_ = 0;
    int fontX_ = 0, fontY_ = 0, fontRegionW_ = 0, fontRegionH_ = 0;
    std::vector<std::uint8_t> fontRgba_; // DXT5 blocks with a block atlas
    std::map<std::string, SpriteInfo> sprites_;
    UvRect white_;
};

} // namespace roadside::render
