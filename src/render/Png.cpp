/*
 * Checks an RGBA buffer against its claimed size, then has stb_image_write save it as a PNG file.
 */
#include "render/Png.h"

#include <stb_image_write.h>

namespace roadside::render {

std::string writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A buffer longer than needed passes; its surplus is ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return path + ": no pixels to write";
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return path + ": cannot write";
    return "";
}

} // namespace roadside::render
