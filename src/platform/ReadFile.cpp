#include "platform/ReadFile.h"

#include <cstdio>
#include <memory>

namespace roadside {
namespace {

template <class Buffer> bool readInto(const std::string& path, Buffer& out) {
    out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return false;
    // No size asked first: a folder opens and tells a size it does not have.
    char chunk[16384];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;)
        out.insert(out.end(), chunk, chunk + n);
    return !std::ferror(f.get());
}

} // namespace

bool readFile(const std::string& path, std::string& out) {
    return readInto(path, out);
}

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    return readInto(path, out);
}

} // namespace roadside
