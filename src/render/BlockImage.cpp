#include "render/BlockImage.h"

#include "render/MappedFile.h"

#include <squish.h>

#include <cstdio>

namespace roadside::render {
namespace {

constexpr int kFlags = squish::kDxt5 | squish::kColourIterativeClusterFit;
constexpr std::size_t kHead = 12;

std::uint32_t littleEndian(const std::uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace

std::size_t blockBytes(int width, int height) {
    return static_cast<std::size_t>(width / 4) * static_cast<std::size_t>(height / 4) * 16;
}

std::vector<std::uint8_t> encodeBlocks(int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> blocks(blockBytes(width, height));
    squish::CompressImage(rgba, width, height, blocks.data(), kFlags);
    return blocks;
}

std::vector<std::uint8_t> decodeBlocks(int width, int height, const std::uint8_t* blocks) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    squish::DecompressImage(rgba.data(), width, height, blocks, kFlags);
    return rgba;
}

std::array<std::uint8_t, 4> blockTexel(int width, const std::uint8_t* blocks, int x, int y) {
    std::uint8_t block[16 * 4];
    std::size_t at = (static_cast<std::size_t>(y / 4) * static_cast<std::size_t>(width / 4) +
                      static_cast<std::size_t>(x / 4)) *
                     16;
    squish::Decompress(block, blocks + at, kFlags);
    const std::uint8_t* t = block + ((y % 4) * 4 + x % 4) * 4;
    return {t[0], t[1], t[2], t[3]};
}

std::string writeBlockImage(const std::string& path, int width, int height, const std::uint8_t* blocks) {
    if (width <= 0 || height <= 0 || width % 4 || height % 4) return path + ": sides must be multiples of 4";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) return path + ": cannot write";
    std::uint8_t head[kHead] = {'D', 'X', 'T', '5'};
    for (int i = 0; i < 4; ++i) {
        head[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (8 * i));
        head[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (8 * i));
    }
    std::size_t bytes = blockBytes(width, height);
    if (std::fwrite(head, 1, kHead, f.get()) != kHead || std::fwrite(blocks, 1, bytes, f.get()) != bytes)
        return path + ": cannot write";
    return "";
}

std::string mapBlockImage(const std::string& path, int& width, int& height,
                          std::shared_ptr<const std::uint8_t>& blocks, bool* mapped) {
    std::shared_ptr<const std::uint8_t> file;
    std::size_t length = 0;
    if (auto e = mapFile(path, file, length, mapped); !e.empty()) return e;
    const std::uint8_t* head = file.get();
    if (length < kHead || head[0] != 'D' || head[1] != 'X' || head[2] != 'T' || head[3] != '5')
        return path + ": not a DXT5 image";
    std::uint32_t w = littleEndian(head + 4), h = littleEndian(head + 8);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || w % 4 || h % 4) return path + ": bad image size";
    if (length != kHead + blockBytes(static_cast<int>(w), static_cast<int>(h)))
        return path + ": wrong length for its size";
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    blocks = std::shared_ptr<const std::uint8_t>(file, file.get() + kHead);
    return "";
}

} // namespace roadside::render
