#pragma once
// PNG files for screenshots: RGBA rows, top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace roadside::render {

// Returns "" or an error naming the file.
std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace roadside::render
