/*
 * Reads a whole file into a heap buffer chunk by chunk and hands it out through a shared pointer;
 * both back ends of mapFile fall back on it or use it outright.
 */
#include "render/MappedFile.h"

#include <cstdio>
#include <vector>

namespace roadside::render {

std::string copyFile(const std::string& path, std::shared_ptr<const std::uint8_t>& bytes,
                     std::size_t& length) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return path + ": cannot open";
    auto data = std::make_shared<std::vector<std::uint8_t>>();
    std::uint8_t chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;)
        data->insert(data->end(), chunk, chunk + n);
    // fread gives 0 at the end and on an error alike; the outputs are still untouched here.
    if (std::ferror(f.get())) return path + ": cannot read";
    length = data->size();
    // Points at the bytes but shares ownership of the vector, which lives until the last copy
    // goes.
    bytes = std::shared_ptr<const std::uint8_t>(data, data->data());
    return "";
}

} // namespace roadside::render
