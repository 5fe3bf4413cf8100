/*
 * Writes, reads and maps images made of a 12-byte header and bare pixel rows. Both loaders put the
 * header through checkHead and then demand that the file hold exactly the pixels it promises. They
 * work on locals and set the caller's size and pixels only at the end, so a failed load leaves
 * those as they were.
 */
#include "render/RawImage.h"

#include "render/MappedFile.h"

#include <cstdio>
#include <memory>

namespace roadside::render {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Low byte first whatever the machine's own order: 640 (0x280) is stored as 80 02 00 00 in hex.
void putU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t getU32(const std::uint8_t* at) {
    // The top byte is widened before its shift, as shifting it as an int could reach the sign bit.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Reads the size from a raw image header; "" or what is wrong.
std::string checkHead(const std::string& path, const std::uint8_t* head, std::uint32_t& w, std::uint32_t& h) {
    if (head[0] != 'R' || head[1] != 'G' || head[2] != 'B' || head[3] != 'A')
        return path + ": not a raw RGBA image";
    w = getU32(head + 4);
    h = getU32(head + 8);
    // The bound keeps the later w * h * 4 at 1 GiB at most, so it fits a 32-bit size_t.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return path + ": bad image size";
    return "";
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
    if (std::fwrite(head, 1, sizeof head, f.get()) != sizeof head ||
        std::fwrite(rgba, 1, bytes, f.get()) != bytes)
        return path + ": cannot write";
    return "";
}

std::string readRawImage(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return path + ": cannot open";
    std::uint8_t head[12];
    if (std::fread(head, 1, sizeof head, f.get()) != sizeof head) return path + ": not a raw RGBA image";
    std::uint32_t uw = 0, uh = 0;
    if (auto e = checkHead(path, head, uw, uh); !e.empty()) return e;
    std::size_t bytes = static_cast<std::size_t>(uw) * uh * 4;
    std::vector<std::uint8_t> px(bytes);
    // Reading one byte more must hit the end, which catches a file that is too long.
    if (std::fread(px.data(), 1, bytes, f.get()) != bytes || std::fgetc(f.get()) != EOF)
        return path + ": wrong length for its size";
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    rgba = std::move(px);
    return "";
}

std::string mapRawImage(const std::string& path, int& w, int& h, std::shared_ptr<const std::uint8_t>& rgba) {
    std::shared_ptr<const std::uint8_t> file;
    std::size_t length = 0;
    if (auto e = mapFile(path, file, length); !e.empty()) return e;
    if (length < 12) return path + ": not a raw RGBA image";
    std::uint32_t uw = 0, uh = 0;
    if (auto e = checkHead(path, file.get(), uw, uh); !e.empty()) return e;
    if (length != 12 + static_cast<std::size_t>(uw) * uh * 4) return path + ": wrong length for its size";
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    // Points past the header but shares ownership of the file, so the bytes last as long as the
    // pixels are held.
    rgba = std::shared_ptr<const std::uint8_t>(file, file.get() + 12);
    return "";
}

} // namespace roadside::render
