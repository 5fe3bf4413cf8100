#pragma once
// DXT5 (S3TC) images: 4x4 texel blocks of 16 bytes, a quarter of RGBA's
// size, which GPUs sample as they are. Files hold "DXT5", width and height
// as little-endian 32-bit numbers (multiples of 4), then the blocks row by
// row, top first. Encoding and decoding use libsquish (BlockImage.cpp);
// a build without it links NoBlockImages.cpp instead, which reads no block
// image, so its atlases are plain RGBA and nothing is ever encoded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roadside::render {

// Bytes of the blocks of a width x height image (both multiples of 4).
std::size_t blockBytes(int width, int height);
// Blocks of an RGBA image whose sides are multiples of 4 (rows top first),
// its colour premultiplied by alpha (edges are fitted to stay so).
std::vector<std::uint8_t> encodeBlocks(int width, int height, const std::uint8_t* rgba);
// RGBA rows of the blocks of a width x height image.
std::vector<std::uint8_t> decodeBlocks(int width, int height, const std::uint8_t* blocks);
// The texel at (x, y) of the blocks of an image `width` wide.
std::array<std::uint8_t, 4> blockTexel(int width, const std::uint8_t* blocks, int x, int y);

std::string writeBlockImage(const std::string& path, int width, int height, const std::uint8_t* blocks);
// Maps a block image read-only, as mapRawImage does; "" or what is wrong.
// `mapped`: whether the blocks are a mapping (MappedFile.h).
std::string mapBlockImage(const std::string& path, int& width, int& height,
                          std::shared_ptr<const std::uint8_t>& blocks, bool* mapped = nullptr);

} // namespace roadside::render
