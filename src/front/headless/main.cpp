// The game without a window: runs the first scene for a few seconds of game
// clock and reports what it did. The automation protocol builds on this.
#include "platform/Engine.h"
#include "platform/MemoryStore.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string scenePath = ROADSIDE_ASSET_DIR "/scene/main.json";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--scene") scenePath = argv[i + 1];
    roadside::SceneData data;
    if (auto e = roadside::SceneData::read(scenePath, data); !e.empty()) {
        std::fprintf(stderr, "roadside: %s\n", e.c_str());
        return 1;
    }
    roadside::MemoryStore store;
    roadside::Engine engine(store);
    if (auto e = engine.load(std::move(data)); !e.empty()) {
        std::fprintf(stderr, "roadside: broken scene: %s\n", e.c_str());
        return 1;
    }
    engine.run(3.0f);
    std::printf("roadside: ran %lld frames, %lld fixed steps, %zu objects\n", engine.clock().frameCount(),
                engine.fixedSteps(), engine.scene().objects().size());
    return 0;
}
