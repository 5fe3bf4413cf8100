// Names, lookups, the tree and timed destruction.
#include "platform/Routines.h"
#include "support/TestGame.h"

using namespace roadside;

// Checks how a scene finds, places and removes its objects, and how routines end with the
// component that owns them. Lookups by name skip inactive objects, while lookups by path do not.
// Destruction is only marked when asked for and carried out at the end of a frame, so the tests
// must step the game before they expect an object to be gone.
TEST(SceneObjects, FindReturnsFirstActiveExactMatchInCreationOrder) {
    test::TestGame g;
    Scene& s = g.scene();
    GameObject& a = s.create("Car");
    GameObject& b = s.create("Car");
    s.create("car");
    EXPECT_EQ(s.find("Car"), &a);
    a.setActive(false);
    EXPECT_EQ(s.find("Car"), &b);
    GameObject& parent = s.create("Parent");
    GameObject& c = s.create("Kid", &parent);
    parent.setActive(false);
    EXPECT_EQ(s.find("Kid"), nullptr) << "a child of an inactive parent is inactive";
    EXPECT_EQ(s.findPath("Parent/Kid"), &c) << "paths find inactive objects";
    EXPECT_EQ(s.find("Ca"), nullptr);
    b.setName("Truck");
    EXPECT_EQ(s.find("Car"), nullptr);
    EXPECT_EQ(s.find("Truck"), &b);
}

TEST(SceneObjects, WorldPositionComposesParentsAndReparentingCanKeepIt) {
    test::TestGame g;
    Scene& s = g.scene();
    GameObject& p = s.create("P");
    p.localPosition = {10, 0, 0};
    p.localScale = {2, 2, 1};
    GameObject& c = s.create("C", &p);
    c.localPosition = {1, 1, 0};
    // The parent's scale applies before its position is added: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(c.worldPosition(), (Vec3{12, 2, 0}));
    GameObject& q = s.create("Q");
    q.localPosition = {-4, 0, 0};
    c.setParent(&q, true);
    EXPECT_EQ(c.worldPosition(), (Vec3{12, 2, 0}));
    // Keeping the world position means solving for the local one under the new parent: 12 - (-4) =
    // 16. Q has scale 1, so the doubling that came from P must move into the object's own scale.
    EXPECT_EQ(c.localPosition, (Vec3{16, 2, 0}));
    EXPECT_EQ(c.localScale, (Vec3{2, 2, 1}));
}

TEST(SceneObjects, TimedDestroyRemovesSubtreeAtTheEndOfTheDueFrame) {
    test::TestGame g;
    g.load(R"({"objects":[{"name":"Car","children":[{"name":"Wheel"}]}]})");
    GameObject* car = g.scene().find("Car");
    g.scene().destroy(*car, 0.1f);
    g.frames(5, 0.02f); // 0.1 s: due at the end of the fifth frame
    EXPECT_EQ(g.scene().find("Car"), nullptr);
    EXPECT_EQ(g.scene().find("Wheel"), nullptr);
    EXPECT_TRUE(g.scene().objects().empty());
}

TEST(SceneObjects, DestroyIsDeferredSoTheObjectLivesOutItsFrame) {
    test::TestGame g;
    g.load(R"({"objects":[{"name":"A"}]})");
    GameObject* a = g.scene().find("A");
    g.scene().destroy(*a);
    EXPECT_EQ(g.scene().find("A"), a);
    g.step();
    EXPECT_EQ(g.scene().find("A"), nullptr);
}

TEST(SceneObjects, RoutinesWaitSecondsOrAFrameAndDieWithTheirOwner) {
    test::TestGame g;
    g.load(R"({"objects":[{"name":"A","components":[{"type":"Camera"}]}]})");
    Component* owner = g.scene().find("A")->components().front().get();
    int steps = 0;
    owner->startRoutine([&steps]() -> Wait {
        ++steps;
        return steps == 1 ? Wait::forSeconds(0.5f) : steps == 2 ? Wait::frame() : Wait::done();
    });
    EXPECT_EQ(steps, 1) << "the first step runs at once";
    g.frames(24, 0.02f); // 0.48 s
    // 24 frames make 0.48 s, short of the 0.5 s asked for; the 25th reaches it.
    EXPECT_EQ(steps, 1);
    g.frames(1, 0.02f);
    EXPECT_EQ(steps, 2);
    g.frames(1, 0.02f);
    EXPECT_EQ(steps, 3);
    int other = 0;
    owner->startRoutine([&other]() -> Wait {
        ++other;
        return Wait::frame();
    });
    g.scene().destroy(owner->gameObject());
    g.frames(3);
    // One run comes from startRoutine itself and one from the first of the three frames, at whose
    // end the owner goes.
    EXPECT_EQ(other, 2) << "runs in the frame of the destroy, then never again";
}
