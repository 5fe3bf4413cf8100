// The stamp in the names of damaged saves set aside.
#include "platform/store/UtcStamp.h"

#include <gtest/gtest.h>

using namespace roadside;

TEST(UtcStamp, NamesTheMomentInUtcToTheSecond) {
    struct Row {
        std::time_t at;
        const char* stamp;
    };
    for (const Row& r : {Row{0, "19700101T000000Z"}, Row{1767225600, "20260101T000000Z"},
                         Row{1767225600 + 86399, "20260101T235959Z"}, Row{951782400, "20000229T000000Z"}})
        EXPECT_EQ(utcStamp(r.at), r.stamp) << r.at;
}
