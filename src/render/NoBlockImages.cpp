// The block-image functions of a build without libsquish (the web's, whose
// page paints its own RGBA atlas): no block image reads or writes, so no
// texture ever holds blocks; encoding and decoding give blank images of
// the right size should anything ask.
#include "render/BlockImage.h"

namespace roadside::render {

std::size_t blockBytes(int width, int height) {
    return static_cast<std::size_t>(width / 4) * static_cast<std::size_t>(height / 4) * 16;
}

std::vector<std::uint8_t> encodeBlocks(int width, int height, const std::uint8_t*) {
    return std::vector<std::uint8_t>(blockBytes(width, height), 0);
}

std::vector<std::uint8_t> decodeBlocks(int width, int height, const std::uint8_t*) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     0);
}

std::array<std::uint8_t, 4> blockTexel(int, const std::uint8_t*, int, int) {
    return {0, 0, 0, 0};
}

std::string writeBlockImage(const std::string& path, int, int, const std::uint8_t*) {
    return path + ": this build writes no DXT5 images";
}

std::string mapBlockImage(const std::string& path, int&, int&, std::shared_ptr<const std::uint8_t>&,
                          bool* mapped) {
    if (mapped) *mapped = false;
    return path + ": this build reads no DXT5 images";
}

} // namespace roadside::render
