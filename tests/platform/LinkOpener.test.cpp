// Only absolute http(s) addresses reach the browser.
#include "platform/LinkOpener.h"
#include "backends/posix/SystemLinkOpener.h"
#include "platform/RecordingLinkOpener.h"

#include <gtest/gtest.h>

using namespace roadside;

TEST(LinkOpener, SystemOpenerRefusesWhatIsNotAWebLinkWithoutStartingAnything) {
    SystemLinkOpener system;
    RecordingLinkOpener recording;
    for (const char* url : {"", "file:///etc/passwd", "--help", "https://", "https://a b", "mailto:x@y.z"}) {
        EXPECT_NE(system.open(url), "") << url;
        EXPECT_NE(recording.open(url), "") << url;
    }
    // Refused addresses leave no record, so the list below holds just the accepted one.
    EXPECT_TRUE(recording.opened.empty());
    EXPECT_EQ(recording.open("https://example.org/x?y=1"), "");
    EXPECT_EQ(recording.opened, (std::vector<std::string>{"https://example.org/x?y=1"}));
}
