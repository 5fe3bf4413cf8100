// Uncompressed atlas pixels: what is written reads and maps back the same,
// and a file that does not hold what its header says is refused.
#include "render/RawImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace roadside::render;
namespace fs = std::filesystem;

namespace {

// Owns a uniquely named file for one scope, so cases cannot read each other's bytes and nothing
// stays behind when a test ends early.
struct TempFile {
    std::string path;
    TempFile() {
        std::string tmpl = (fs::temp_directory_path() / "roadside-raw-XXXXXX").string();
        // mkstemp creates the file and writes the final name over the X's in tmpl, so path may be
        // taken from it only afterwards. The descriptor is closed because the tests open the file
        // by name.
        int fd = mkstemp(tmpl.data());
        EXPECT_GE(fd, 0);
        close(fd);
        path = tmpl;
    }
    ~TempFile() { fs::remove(path); }
};

// Both loaders, as the same signature: pixels copied into a vector
// (the fallback) or left in a mapping of the file.
std::string readBoth(int which, const std::string& path, int& w, int& h, std::vector<std::uint8_t>& out) {
    if (which == 0) return readRawImage(path, w, h, out);
    std::shared_ptr<const std::uint8_t> px;
    auto e = mapRawImage(path, w, h, px);
    // Copies only on success, when w and h describe the pixels, and before px goes out of scope
    // and gives up its hold on the mapping. Each pixel is 4 bytes.
    if (e.empty())
        out.assign(px.get(), px.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return e;
}

} // namespace

TEST(RawImage, ReadsAndMapsBackWhatWasWritten) {
    TempFile f;
    // Unequal sides, so swapping width and height would show.
    const int w = 3, h = 2;
    std::vector<std::uint8_t> px(w * h * 4);
    // The 24 bytes run from 1 to 162 without a repeat, so a shifted or swapped byte cannot go
    // unnoticed.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_EQ(writeRawImage(f.path, w, h, px.data()), "");
    for (int which : {0, 1}) {
        int rw = 0, rh = 0;
        std::vector<std::uint8_t> back;
        ASSERT_EQ(readBoth(which, f.path, rw, rh, back), "") << "loader " << which;
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        EXPECT_EQ(back, px) << "loader " << which;
    }
}

TEST(RawImage, RefusesFilesThatDoNotMatchTheirHeader) {
    // A 12-byte header (magic, then width 1 and height 1 as little-endian 32-bit values) and one
    // 4-byte pixel. The explicit length keeps the zero bytes, at which a plain C string would end.
    // The zero-width case has no pixel bytes, so its size agrees with its header and only the
    // width is wrong.
    const std::string good = std::string("RGBA\x01\0\0\0\x01\0\0\0", 12) + "abcd";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one pixel short", good.substr(0, good.size() - 1)},
        {"one byte too many", good + "x"},
        {"no magic", "RGBX" + good.substr(4)},
        {"zero width", std::string("RGBA\0\0\0\0\x01\0\0\0", 12)},
        {"too wide", std::string("RGBA\xff\xff\xff\x7f\x01\0\0\0", 12) + "abcd"},
        {"only part of a header", "RGBA\x01"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        TempFile f;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a loader opens it.
        std::ofstream(f.path, std::ios::binary) << c.bytes;
        for (int which : {0, 1}) {
            // Starts at -1, which no header here holds, to show that a refused file leaves the
            // caller's size untouched.
            int w = -1, h = -1;
            std::vector<std::uint8_t> out;
            EXPECT_NE(readBoth(which, f.path, w, h, out), "") << c.what << ", loader " << which;
            EXPECT_EQ(w, -1) << c.what;
        }
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> out;
    EXPECT_NE(readBoth(1, "/nonexistent/atlas.rgba", w, h, out), "");
}
