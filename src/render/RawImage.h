#pragma once
// Uncompressed RGBA images: "RGBA" magic, width and height as little-endian
// 32-bit numbers, then the rows top first. Loads at memory speed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roadside::render {

std::string writeRawImage(const std::string& path, int width, int height, const std::uint8_t* rgba);
// Returns "" or what is wrong; a file of the wrong size is refused.
std::string readRawImage(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
// The same checks, but the pixels stay in a read-only mapping of the file
// (paged in now, not copied): tens of megabytes are ready in a few
// milliseconds. Falls back to reading where files cannot be mapped.
std::string mapRawImage(const std::string& path, int& width, int& height,
                        std::shared_ptr<const std::uint8_t>& rgba);

} // namespace roadside::render
