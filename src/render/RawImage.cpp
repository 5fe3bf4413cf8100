#include "render/RawImage.h"

#include <cstdio>
#include <memory>

namespace roadside::render {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void putU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t getU32(const std::uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace

std::string writeRawImage(const std::string& path, int w, int h, const std::uint8_t* rgba) {
    if (w <= 0 || h <= 0) return path + ": empty image";
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return path + ": cannot write";
    std::uint8_t head[12] = {'R', 'G', 'B', 'A'};
    putU32(head + 4, static_cast<std::uint32_t>(w));
    putU32(head + 8, static_cast<std::uint32_t>(h));
    std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (std::fwrite(head, 1, sizeof head, f.get()) != sizeof head || std::fwrite(rgba, 1, bytes, f.get()) != bytes)
        return path + ": cannot write";
    return "";
}

std::string readRawImage(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return path + ": cannot open";
    std::uint8_t head[12];
    if (std::fread(head, 1, sizeof head, f.get()) != sizeof head || head[0] != 'R' || head[1] != 'G' ||
        head[2] != 'B' || head[3] != 'A')
        return path + ": not a raw RGBA image";
    std::uint32_t uw = getU32(head + 4), uh = getU32(head + 8);
    if (uw == 0 || uh == 0 || uw > 16384 || uh > 16384) return path + ": bad image size";
    std::size_t bytes = static_cast<std::size_t>(uw) * uh * 4;
    std::vector<std::uint8_t> px(bytes);
    if (std::fread(px.data(), 1, bytes, f.get()) != bytes || std::fgetc(f.get()) != EOF)
        return path + ": wrong length for its size";
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    rgba = std::move(px);
    return "";
}

} // namespace roadside::render
