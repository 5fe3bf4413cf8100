// Where files cannot be mapped (the web's file system lives in memory
// already), a "mapping" is a copy, and there are no pages to give back.
#include "render/MappedFile.h"

namespace roadside::render {

std::string mapFile(const std::string& path, std::shared_ptr<const std::uint8_t>& bytes, std::size_t& length,
                    bool* mapped) {
    if (mapped) *mapped = false;
    return copyFile(path, bytes, length);
}

void dropPages(const std::uint8_t*, std::size_t) {}

} // namespace roadside::render
