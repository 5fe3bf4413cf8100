// Build step: atlas.png -> atlas.dxt5, the same pixels in DXT5 blocks, so
// the game starts without inflating tens of megabytes of PNG and the GPU
// holds a quarter of the uncompressed size.
//   roadside_atlas_blocks IN.png OUT.dxt5
#include "render/BlockImage.h"

#include <stb_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.dxt5\n", argv[0]);
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "atlas blocks: cannot read %s\n", argv[1]);
        return 1;
    }
    // Blocks cover 4x4 texels: the sides grow to multiples of 4, clear.
    int bw = (w + 3) / 4 * 4, bh = (h + 3) / 4 * 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh) * 4, 0);
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) * 4,
                    px + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                    static_cast<std::size_t>(w) * 4);
    stbi_image_free(px);
    auto blocks = roadside::render::encodeBlocks(bw, bh, rgba.data());
    std::string e = roadside::render::writeBlockImage(argv[2], bw, bh, blocks.data());
    if (!e.empty()) {
        std::fprintf(stderr, "atlas blocks: %s\n", e.c_str());
        return 1;
    }
    return 0;
}
