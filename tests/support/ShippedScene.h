#pragma once
// The game's own first scene (assets/scene/main.json), loaded fresh over an
// in-memory store that a test may fill first, for tests that check what the
// shipped game holds rather than a fixture.
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/MemoryStore.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace roadside::test {

struct ShippedScene {
    MemoryStore store;
    Engine engine{store, 7};

    // Loads the scene; a test that fills the store first calls load() itself.
    explicit ShippedScene(bool loadNow = true) {
        engine.log().setEcho(false);
        if (loadNow) load();
    }
    void load() {
        SceneData data;
        EXPECT_EQ(SceneData::read(ROADSIDE_SOURCE_DIR "/assets/scene/main.json", data), "");
        EXPECT_EQ(engine.load(std::move(data)), "");
    }
    Scene& scene() { return engine.scene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.0f / 60.0f);
    }

    // The one object carrying a component of this class, or null.
    GameObject* carrierOf(const std::string& className) {
        GameObject* found = nullptr;
        for (auto& o : scene().objects())
            if (o->get(className)) {
                EXPECT_EQ(found, nullptr) << "two objects carry " << className;
                found = o.get();
            }
        return found;
    }
    Component* component(const std::string& className) {
        GameObject* o = carrierOf(className);
        return o ? o->get(className) : nullptr;
    }
    // A public field of a component, as the registry shows it; null when the
    // component or the field is missing.
    nlohmann::json field(const std::string& className, const std::string& name) {
        Component* c = component(className);
        const FieldInfo* f = c ? c->classInfo()->field(name) : nullptr;
        EXPECT_NE(f, nullptr) << className << "." << name;
        return f ? f->get(*c) : nlohmann::json();
    }
    void setField(const std::string& className, const std::string& name, const nlohmann::json& value) {
        Component* c = component(className);
        const FieldInfo* f = c ? c->classInfo()->field(name) : nullptr;
        ASSERT_NE(f, nullptr) << className << "." << name;
        EXPECT_EQ(f->set(*c, value, scene()), "") << className << "." << name;
    }
    std::optional<StoreValue> stored(const std::string& key) const { return store.peek(key); }
};

// A public field of a component made fresh by the registry: the value the
// class gives it at construction.
inline nlohmann::json defaultOf(const std::string& className, const std::string& name) {
    const ClassInfo* info = Registry::instance().find(className);
    EXPECT_NE(info, nullptr) << className;
    if (!info) return {};
    const FieldInfo* f = info->field(name);
    EXPECT_NE(f, nullptr) << className << "." << name;
    if (!f) return {};
    auto c = info->create();
    return f->get(*c);
}

} // namespace roadside::test
