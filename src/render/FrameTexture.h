#pragma once
// The one texture every quad of a frame samples: the sprite atlas made at
// build time (atlas.png with atlas.json, name -> pixel rectangle), the
// baked glyphs below it and a small white block for plain rectangles. One
// texture means a pass never has to switch textures.
#include "platform/Math.h"
#include "render/DrawList.h"
#include "render/Font.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace roadside::render {

struct SpriteInfo {
    UvRect uv;
    float width = 0, height = 0; // pixels in the atlas
};

class FrameTexture {
  public:
    // Reads an atlas index: {"name": [x, y, w, h]} or {"name": {"x":..,
    // "y":.., "w":.., "h":..}}, optionally wrapped in "sprites" or "frames".
    static std::string parseIndex(const std::string& jsonText, std::map<std::string, Rect>& out);

    // Loads atlas.png and atlas.json from a folder. On an error the texture
    // still builds without sprites (every sprite then draws as missing).
    std::string loadAtlas(const std::string& dir);
    // Uses an RGBA image and its index directly (tests, tools).
    void setAtlas(int width, int height, std::vector<std::uint8_t> rgba, std::map<std::string, Rect> index);
    // Lays out the final image: atlas, glyphs of `font`, white block.
    void build(const Font& font);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void releasePixels() { pixels_ = {}; }

    const SpriteInfo* sprite(const std::string& name) const;
    std::size_t spriteCount() const { return sprites_.size(); }
    const UvRect& white() const { return white_; }
    UvRect glyph(const Font::Glyph& g) const;

  private:
    int atlasW_ = 0, atlasH_ = 0;
    std::vector<std::uint8_t> atlas_;
    std::map<std::string, Rect> index_;

    int width_ = 0, height_ = 0;
    int fontY_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::map<std::string, SpriteInfo> sprites_;
    UvRect white_;
};

} // namespace roadside::render
