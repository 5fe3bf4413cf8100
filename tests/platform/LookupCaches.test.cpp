// What the runtime remembers between frames to stay cheap: the active flag
// of each object, names looked up every frame, components found by class,
// and which components have steps at all. Every answer must follow the
// change that should alter it, asked right before and right after.
#include "platform/CachedComponent.h"
#include "platform/CachedFind.h"
#include "platform/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "support/TestGame.h"

using namespace roadside;

namespace {

// Shared by every instance of the two classes below, so a test that reads them has to reset them
// first.
int updates = 0;
int fixedSteps = 0;

// Overrides one step hook and leaves the other alone, so a mix-up about which steps a class has
// shows as a wrong count.
class OnlyUpdates final : public Component {
  public:
    void update() override { ++updates; }
};
class OnlyFixed final : public Component {
  public:
    void fixedUpdate() override { ++fixedSteps; }
};
// A class the registry never heard of, added from code.
class Unregistered final : public Component {};

} // namespace

ROADSIDE_COMPONENT(OnlyUpdates, c) {
    (void)c;
}
ROADSIDE_COMPONENT(OnlyFixed, c) {
    (void)c;
}

TEST(LookupCaches, ActiveInHierarchyFollowsFlagsAndParentsAtAnyDepth) {
    test::TestGame g;
    Scene& s = g.scene();
    GameObject& root = s.create("Root");
    GameObject& mid = s.create("Mid", &root);
    GameObject& leaf = s.create("Leaf", &mid);
    GameObject& other = s.create("Other");
    EXPECT_TRUE(leaf.activeInHierarchy());
    root.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy()) << "two levels below the change";
    EXPECT_FALSE(mid.activeInHierarchy());
    // Leaf moves along with Mid. Neither had its own flag cleared, so an active new parent is
    // enough to make both active again.
    mid.setParent(&other, false);
    EXPECT_TRUE(leaf.activeInHierarchy()) << "moved out from under the inactive root";
    other.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    other.setActive(true);
    // Clearing a flag works downwards only: the parent stays active.
    leaf.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(mid.activeInHierarchy());
    leaf.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

TEST(LookupCaches, CachedFindFollowsCreateRenameActivateDestroyAndReload) {
    test::TestGame g;
    g.load(R"({"objects":[{"name":"Panel","children":[{"name":"PriceUI"}]}]})");
    const CachedFind name("PriceUI");
    GameObject* first = name.in(g.scene());
    ASSERT_NE(first, nullptr);
    // The uncached search is the reference that the cached answer has to agree with.
    EXPECT_EQ(first, g.scene().find("PriceUI"));

    g.scene().findPath("Panel")->setActive(false);
    EXPECT_EQ(name.in(g.scene()), nullptr) << "its parent went inactive";
    GameObject& second = g.scene().create("PriceUI");
    EXPECT_EQ(name.in(g.scene()), &second) << "created while the first is hidden";
    g.scene().findPath("Panel")->setActive(true);
    // A remembered `second` is still alive and active here, yet it must give way, because creation
    // order decides between two active objects of one name.
    EXPECT_EQ(name.in(g.scene()), first) << "the first created comes first again";
    first->setName("Old");
    EXPECT_EQ(name.in(g.scene()), &second);
    g.scene().destroy(second);
    // The destroyed object is looked for only after a frame has run, which gives the removal time
    // to finish.
    g.frames(1);
    EXPECT_EQ(name.in(g.scene()), nullptr);

    g.engine.requestReload();
    // The reload happens at the end of this frame. Pointers into the old scene, such as `first`,
    // must not be used afterwards.
    g.frames(1);
    GameObject* rebuilt = name.in(g.scene());
    ASSERT_NE(rebuilt, nullptr) << "a rebuilt scene is looked up afresh";
    EXPECT_EQ(rebuilt, g.scene().find("PriceUI"));
}

TEST(LookupCaches, CachedComponentFollowsComponentsAddedLaterAndTheObjectsItSits) {
    test::TestGame g;
    const CachedComponent<TextLabel> label("Board");
    // Asked before the object exists, so that a remembered "nothing" would be caught by the later
    // checks.
    EXPECT_EQ(label.in(g.scene()), nullptr) << "no such object";
    GameObject& board = g.scene().create("Board");
    EXPECT_EQ(label.in(g.scene()), nullptr) << "the object has no label yet";
    auto* first = board.add<TextLabel>();
    EXPECT_EQ(label.in(g.scene()), first) << "added after the object was asked for";
    // The old object keeps its label and stays alive; only the name moves on, and the answer must
    // go with the name.
    board.setName("OldBoard");
    GameObject& next = g.scene().create("Board");
    auto* second = next.add<TextLabel>();
    EXPECT_EQ(label.in(g.scene()), second);
    g.scene().destroy(next);
    g.frames(1);
    EXPECT_EQ(label.in(g.scene()), nullptr);
}

TEST(LookupCaches, GetFindsExactClassesBaseClassesAndClassesAddedFromCode) {
    test::TestGame g;
    GameObject& o = g.scene().create("Icon");
    auto* label = o.add<TextLabel>();
    auto* sprite = o.add<SpriteRenderer>();
    auto* image = o.add<Image>();
    auto* own = o.add<Unregistered>();
    EXPECT_EQ(o.get<TextLabel>(), label);
    // Sprite and image are both Graphics, and the sprite was added first; the label, added before
    // them, is not one.
    EXPECT_EQ(o.get<Graphic>(), sprite) << "the first component that is a Graphic";
    EXPECT_EQ(o.get<Image>(), image);
    EXPECT_EQ(o.get<Unregistered>(), own);
    EXPECT_EQ(o.get<Component>(), label);
    const GameObject& seen = o;
    EXPECT_EQ(seen.get<const Image>(), image) << "a const class is the same class";
    GameObject& bare = g.scene().create("Bare");
    bare.add<TextLabel>();
    // What was learned about Graphic on the first object must not carry over: this one holds a
    // label only.
    EXPECT_EQ(bare.get<Graphic>(), nullptr) << "asked again of a class already answered for";
    EXPECT_EQ(bare.get<Image>(), nullptr);
}

TEST(LookupCaches, ComponentsKeepTheirOneKindOfStepThroughDisableAndReactivation) {
    // Another run of this test in the same process would otherwise start from the old counts.
    updates = fixedSteps = 0;
    test::TestGame g;
    GameObject& o = g.scene().create("Both");
    auto* u = o.add<OnlyUpdates>();
    o.add<OnlyFixed>();
    g.scene().flushCreate();
    for (int i = 0; i < 3; ++i)
        g.step();
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(fixedSteps, 3);
    // Two separate switches: the update component is stopped by its own flag and by its object,
    // the fixed one by the object alone.
    u->enabled = false;
    o.setActive(false);
    g.step();
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(fixedSteps, 3);
    u->enabled = true;
    o.setActive(true);
    for (int i = 0; i < 2; ++i)
        g.step();
    // Three steps before the pause and two after it make 5; the paused step is not made up for.
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(fixedSteps, 5);
}
