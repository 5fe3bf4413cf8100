// Build step: atlas.png -> atlas.rgba, the same pixels uncompressed, so the
// game starts without inflating tens of megabytes of PNG.
//   roadside_atlas_raw IN.png OUT.rgba
#include "render/RawImage.h"

#include <stb_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.rgba\n", argv[0]);
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "atlas raw: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string e = roadside::render::writeRawImage(argv[2], w, h, px);
    stbi_image_free(px);
    if (!e.empty()) {
        std::fprintf(stderr, "atlas raw: %s\n", e.c_str());
        return 1;
    }
    return 0;
}
