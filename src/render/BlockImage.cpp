#include "render/BlockImage.h"

#include "render/MappedFile.h"

#include <squish.h>

#include <algorithm>
#include <cstdio>

namespace roadside::render {
namespace {

constexpr int kFlags = squish::kDxt5 | squish::kColourIterativeClusterFit;
constexpr std::size_t kHead = 12;

std::uint32_t littleEndian(const std::uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

using Colour = std::array<int, 3>;

Colour unpack565(int v) {
    int r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

int pack565(const Colour& c) {
    auto q = [](int v, int max) { return std::clamp((v * max + 127) / 255, 0, max); };
    return q(c[0], 31) << 11 | q(c[1], 63) << 5 | q(c[2], 31);
}

// The four colours of a DXT5 block's endpoints (always four-colour).
std::array<Colour, 4> palette(int c0, int c1) {
    Colour a = unpack565(c0), b = unpack565(c1);
    std::array<Colour, 4> p{a, b, {}, {}};
    for (int k = 0; k < 3; ++k) {
        p[2][k] = (2 * a[k] + b[k]) / 3;
        p[3][k] = (a[k] + 2 * b[k]) / 3;
    }
    return p;
}

int distance(const Colour& c, const std::uint8_t* texel) {
    int e = 0;
    for (std::size_t k = 0; k < 3; ++k)
        e += (c[k] - texel[k]) * (c[k] - texel[k]);
    return e;
}

// Points each texel at its nearest colour of endpoints c0, c1 (clear
// texels at the darkest); writes the colour half of `block` and returns
// the error, colour on a clear texel counting four times over (it glows).
int pickColours(const std::uint8_t* texels, int c0, int c1, std::uint8_t* block) {
    auto p = palette(c0, c1);
    std::size_t darkest = 0;
    for (std::size_t j = 1; j < 4; ++j)
        if (p[j][0] + p[j][1] + p[j][2] < p[darkest][0] + p[darkest][1] + p[darkest][2]) darkest = j;
    std::uint32_t indices = 0;
    int total = 0;
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* t = texels + i * 4;
        std::size_t best = darkest;
        if (t[3] != 0)
            for (std::size_t j = 0; j < 4; ++j)
                if (distance(p[j], t) < distance(p[best], t)) best = j;
        total += distance(p[best], t) * (t[3] == 0 ? 4 : 1);
        indices |= static_cast<std::uint32_t>(best) << (2 * i);
    }
    block[8] = static_cast<std::uint8_t>(c0), block[9] = static_cast<std::uint8_t>(c0 >> 8);
    block[10] = static_cast<std::uint8_t>(c1), block[11] = static_cast<std::uint8_t>(c1 >> 8);
    for (int i = 0; i < 4; ++i)
        block[12 + i] = static_cast<std::uint8_t>(indices >> (8 * i));
    return total;
}

// The encoder fits colour and alpha apart, colour in four steps a block and
// alpha in eight. Premultiplied, a texel whose colour step and alpha step
// differ draws darker or lighter than both the sprite and what lies behind
// it, and a clear texel that is not black glows. So in blocks with edges
// the colours are picked again (clear texels at the darkest, and a palette
// from black up to the block's brightest colour is tried: a premultiplied
// edge lies on that line), then alpha is fitted again, each texel's alpha
// moved by what its colour came out off (over a light ground the two then
// cancel, and over any ground the texel draws close to between).
void keepColourWithAlpha(const std::uint8_t* texels, std::uint8_t* block) {
    bool edge = false;
    for (int i = 0; i < 16; ++i)
        edge |= texels[i * 4 + 3] != 255;
    if (!edge) return;
    std::uint8_t trial[16];
    std::copy_n(block, 16, trial);
    int cost = pickColours(texels, block[8] | block[9] << 8, block[10] | block[11] << 8, block);
    Colour top{};
    for (int i = 0; i < 16; ++i)
        if (texels[i * 4] + texels[i * 4 + 1] + texels[i * 4 + 2] > top[0] + top[1] + top[2])
            top = {texels[i * 4], texels[i * 4 + 1], texels[i * 4 + 2]};
    if (pickColours(texels, pack565(top), 0, trial) < cost) std::copy_n(trial + 8, 8, block + 8);

    std::uint8_t decoded[16 * 4], fitted[16 * 4];
    squish::Decompress(decoded, block, kFlags);
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* t = texels + i * 4;
        const std::uint8_t* d = decoded + i * 4;
        int a = t[3];
        int want = t[0] + t[1] + t[2], got = d[0] + d[1] + d[2];
        if (a != 0 && a != 255) a = std::clamp(a + (got - want) / 3, 1, 254);
        std::copy_n(d, 3, fitted + i * 4);
        fitted[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    squish::Compress(fitted, trial, kFlags);
    std::copy_n(trial, 8, block);
}

} // namespace

std::size_t blockBytes(int width, int height) {
    return static_cast<std::size_t>(width / 4) * static_cast<std::size_t>(height / 4) * 16;
}

std::vector<std::uint8_t> encodeBlocks(int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> blocks(blockBytes(width, height));
    squish::CompressImage(rgba, width, height, blocks.data(), kFlags);
    std::uint8_t texels[16 * 4];
    std::uint8_t* block = blocks.data();
    for (int by = 0; by < height; by += 4)
        for (int bx = 0; bx < width; bx += 4, block += 16) {
            for (int y = 0; y < 4; ++y)
                std::copy_n(rgba + (static_cast<std::size_t>(by + y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(bx)) *
                                       4,
                            16, texels + y * 16);
            keepColourWithAlpha(texels, block);
        }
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
