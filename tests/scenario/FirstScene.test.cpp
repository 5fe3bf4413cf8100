// The game's own first scene, loaded and run headless.
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace roadside;
using nlohmann::json;

namespace {

// A multiset, because objects may share a path and their number counts, while their order in the
// scene does not. The suffix makes a changed active flag show up as a difference.
std::multiset<std::string> objectPaths(Scene& scene) {
    std::multiset<std::string> out;
    for (auto& o : scene.objects())
        out.insert(o->path() + (o->activeSelf() ? "" : " (inactive)"));
    return out;
}

} // namespace

TEST(FirstScene, LoadsFromItsFileRunsAndReloadsIntoTheSameObjects) {
    test::ProtocolSession s;
    ASSERT_EQ(s.startError(), "");
    const auto before = objectPaths(s.engine().scene());
    EXPECT_GT(before.size(), 10u);
    EXPECT_EQ(s.ok({{"op", "object"}, {"object", "Main Camera"}})["exists"], true);
    s.ok({{"op", "seconds"}, {"s", 2}});
    // Only asks for the reload; it is carried out by the next frame, so the count is read after
    // one.
    s.engine().requestReload();
    s.ok({{"op", "frames"}, {"n", 1}});
    EXPECT_EQ(s.engine().reloads(), 1);
    EXPECT_EQ(objectPaths(s.engine().scene()), before)
        << "a reload builds the scene again from the same data";
    s.ok({{"op", "seconds"}, {"s", 2}});
}
