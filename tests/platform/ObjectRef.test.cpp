// References to objects and components that go null when their target is
// destroyed, and every reference field of the registry built on them.
#include "support/TestGame.h"

#include "platform/Registry.h"
#include "platform/ui/TextLabel.h"

#include <string>

using namespace roadside;
using nlohmann::json;

namespace {

bool isReference(const FieldInfo& f) {
    return f.type == "object" || f.type == "component" || f.type == "list of object" ||
           f.type == "list of component";
}

// How a target goes away, from a scene where "Root/Target" exists.
struct Removal {
    const char* name;
    void (*remove)(Scene&);
};
const Removal kRemovals[] = {
    {"timed destroy of the target",
     [](Scene& s) {
         s.destroy(*s.findPath("Root/Target"), 0.5f);
         s.applyDestroys(s.engine().clock().preciseTime() + 1);
     }},
    {"destroy of the target's parent",
     [](Scene& s) {
         s.destroy(*s.findPath("Root"));
         s.applyDestroys(s.engine().clock().preciseTime());
     }},
    {"discard of the target", [](Scene& s) { s.discard(*s.findPath("Root/Target")); }},
};

} // namespace

TEST(ObjectRef, FollowsItsTargetUntilTheTargetIsRemoved) {
    for (const Removal& removal : kRemovals) {
        test::TestGame g;
        GameObject& target = g.scene().create("Target", &g.scene().create("Root"));
        TextLabel* label = target.add<TextLabel>();
        GameObject& stays = g.scene().create("Stays");
        ObjectRef<GameObject> object = &target;
        ObjectRef<TextLabel> component = label;
        ObjectRef<GameObject> copy = object;
        ObjectRef<GameObject> other = &stays;
        ObjectRef<GameObject> none;
        EXPECT_EQ(object.get(), &target) << removal.name;
        EXPECT_EQ(component.get(), label) << removal.name;
        EXPECT_EQ(copy.get(), &target) << removal.name;
        EXPECT_EQ(none.get(), nullptr);

        removal.remove(g.scene());
        EXPECT_EQ(object.get(), nullptr) << removal.name;
        EXPECT_EQ(component.get(), nullptr) << removal.name;
        EXPECT_EQ(copy.get(), nullptr) << removal.name;
        EXPECT_EQ(other.get(), &stays) << removal.name << ": other objects are untouched";
    }
}

TEST(ObjectRef, ReferencesIntoASceneGoNullWhenAReloadReplacesIt) {
    test::TestGame g;
    g.load(R"({"objects":[{"name":"Box","components":[{"type":"TextLabel","text":"hi"}]}]})");
    ObjectRef<GameObject> box = g.scene().find("Box");
    ObjectRef<TextLabel> label = g.scene().find("Box")->get<TextLabel>();
    g.engine.requestReload();
    g.step();
    ASSERT_EQ(g.engine.reloads(), 1);
    GameObject* rebuilt = g.scene().find("Box");
    ASSERT_NE(rebuilt, nullptr);
    // A new object of the same name and path (and, in a new scene, possibly
    // the same id) is not the one referred to.
    EXPECT_EQ(box.get(), nullptr);
    EXPECT_EQ(label.get(), nullptr);
    box = rebuilt;
    EXPECT_EQ(box.get(), rebuilt);
}

// Every registered reference field, of every kind, set to a target that
// carries one component of each registered class (no hook runs): it reads
// the target's path while the target lives and null once it is removed.
TEST(ObjectRef, EveryReferenceFieldOfTheRegistryReadsNullOnceItsTargetIsGone) {
    const Registry& registry = Registry::instance();
    for (const std::string& name : registry.names()) {
        const ClassInfo& info = *registry.find(name);
        for (const FieldInfo& field : info.fields) {
            if (!isReference(field)) continue;
            const bool list = field.type.rfind("list of ", 0) == 0;
            for (const Removal& removal : kRemovals) {
                test::TestGame g;
                GameObject& target = g.scene().create("Target", &g.scene().create("Root"));
                for (const std::string& other : registry.names())
                    target.add(*registry.find(other));
                Component* holder = g.scene().create("Holder").add(info);
                const std::string at = name + "." + field.name + ", " + removal.name;

                json value = list ? json::array({"Root/Target"}) : json("Root/Target");
                ASSERT_EQ(field.set(*holder, value, g.scene()), "") << at;
                json live = field.get(*holder);
                json one = list ? live.at(0) : live;
                ASSERT_TRUE(one.is_string()) << at << ": " << live;
                EXPECT_EQ(one.get<std::string>().rfind("Root/Target", 0), 0u) << at << ": " << live;

                removal.remove(g.scene());
                EXPECT_EQ(field.get(*holder), list ? json::array({nullptr}) : json()) << at;
            }
        }
    }
}
