// sameText decides short strings by word loads that overlap: it must agree
// with plain equality at every length around the word sizes, wherever the
// one differing byte sits, and for texts that differ only in length.
#include "platform/SameText.h"

#include <gtest/gtest.h>

#include <string>

using namespace roadside;

TEST(SameText, AgreesWithEqualityForEveryLengthAndDifferingByte) {
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string a;
        for (std::size_t i = 0; i < n; ++i)
            a += static_cast<char>('a' + i % 26);
        const std::string copy = a;
        EXPECT_TRUE(sameText(a, copy)) << "length " << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string b = a;
            b[at] = '#';
            EXPECT_FALSE(sameText(a, b)) << "length " << n << ", byte " << at;
            EXPECT_FALSE(sameText(b, a)) << "length " << n << ", byte " << at;
        }
        EXPECT_FALSE(sameText(a, a + "a")) << "length " << n;
        EXPECT_FALSE(sameText(a + "a", a)) << "length " << n;
    }
}

TEST(SameText, ComparesWithinTheTextsOnly) {
    // Views into one buffer: bytes beyond each view must not count.
    const std::string buffer = "dispenser_1dispenser_2";
    const std::string_view first(buffer.data(), 11);
    const std::string_view second(buffer.data() + 11, 11);
    EXPECT_FALSE(sameText(first, second));
    EXPECT_TRUE(sameText(first, "dispenser_1"));
    EXPECT_TRUE(sameText(std::string_view(buffer.data(), 0), ""));
    EXPECT_TRUE(sameText(std::string_view(buffer.data() + 3, 9), "penser_1d"));
}
