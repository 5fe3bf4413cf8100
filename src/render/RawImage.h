#pragma once
// Uncompressed RGBA images: "RGBA" magic, width and height as little-endian
// 32-bit numbers, then the rows top first. Loads at memory speed.
#include <cstdint>
#include <string>
#include <vector>

namespace roadside::render {

std::string writeRawImage(const std::string& path, int width, int height, const std::uint8_t* rgba);
// Returns "" or what is wrong; a file of the wrong size is refused.
std::string readRawImage(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);

} // namespace roadside::render
