// Build step: the glyphs as the desktop game bakes them, laid into the
// block atlas and encoded to DXT5 once here (glyphs.dxt5), so the game's
// start takes them as they are instead of encoding them again.
//   roadside_glyph_blocks FONT.ttf ATLAS_DIR OUT
#include "render/Font.h"
#include "render/FrameTexture.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT.ttf ATLAS_DIR OUT\n", argv[0]);
        return 2;
    }
    roadside::render::Font font;
    if (auto e = font.load(argv[1]); !e.empty()) {
        std::fprintf(stderr, "glyph blocks: %s\n", e.c_str());
        return 1;
    }
    roadside::render::FrameTexture texture;
    if (auto e = texture.loadAtlas(argv[2]); !e.empty()) {
        std::fprintf(stderr, "glyph blocks: %s\n", e.c_str());
        return 1;
    }
    texture.build(font);
    if (auto e = texture.writeGlyphBlocks(argv[3]); !e.empty()) {
        std::fprintf(stderr, "glyph blocks: %s\n", e.c_str());
        return 1;
    }
    return 0;
}
