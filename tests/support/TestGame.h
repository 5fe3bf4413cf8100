#pragma once
// A game engine over an in-memory store, for tests that build small fixture
// scenes in code or from JSON text.
#include "platform/Engine.h"
#include "platform/MemoryStore.h"

#include <gtest/gtest.h>

#include <string>

namespace roadside::test {

struct TestGame {
    MemoryStore store;
    Engine engine{store, 7};

    Scene& scene() { return engine.scene(); }
    // Loads a fixture scene from JSON text; fails the test on a load error.
    void load(const std::string& json) {
        SceneData data;
        auto e = SceneData::parse(json, "fixture", data);
        ASSERT_EQ(e, "");
        e = engine.load(std::move(data));
        ASSERT_EQ(e, "");
    }
    // One frame of exactly one fixed step.
    void step() { engine.frame(static_cast<float>(Clock::kFixedStep)); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
};

} // namespace roadside::test
