// Whole files read with stdio: every byte, across the reader's chunks, for
// text and byte buffers alike; a missing file is an error, not an empty file.
#include "platform/ReadFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace roadside {
namespace {

std::string bytesOfLength(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + i / 7) & 0xFF); // NULs and high bytes included
    return s;
}

TEST(ReadFile, ReadsEveryByteOfTheFile) {
    test::TempDir dir("roadside-readfile");
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one line", "{\"objects\": []}\n"},
        {"one chunk exactly", bytesOfLength(16384)},
        {"several chunks and a part", bytesOfLength(3 * 16384 + 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("f.bin");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        std::string text = "left from before";
        ASSERT_TRUE(readFile(path, text));
        EXPECT_EQ(text.size(), c.content.size());
        EXPECT_EQ(text, c.content);
        std::vector<unsigned char> bytes{1, 2, 3};
        ASSERT_TRUE(readFile(path, bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content);
    }
}

TEST(ReadFile, MissingFilesAndFoldersAreErrors) {
    test::TempDir dir("roadside-readfile");
    std::string text;
    EXPECT_FALSE(readFile(dir.file("absent.json"), text));
    EXPECT_FALSE(readFile(dir.path.string(), text)) << "a folder is not a file";
    EXPECT_TRUE(text.empty());
}

} // namespace
} // namespace roadside
