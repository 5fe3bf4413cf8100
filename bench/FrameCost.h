#pragma once
// More cars for the frame-cost benchmarks: instances of the spawner's first
// car template, queued behind the spawner a few units apart.
#include "BoughtOutScene.h"
#include "game/traffic/generator.h"

namespace roadside::bench {

inline void addCars(BoughtOutScene& s, int n) {
    auto* gen = s.find<generator>("generator");
    if (!gen || gen->autoObiekt.empty() || !gen->autoObiekt[0]) return;
    Vec3 at = gen->gameObject().worldPosition();
    for (int i = 0; i < n; ++i)
        s.engine.scene().spawn(*gen->autoObiekt[0], {at.x - 4.0f - 3.0f * static_cast<float>(i), at.y, at.z});
    s.engine.frame(1.0f / 60.0f);
}

} // namespace roadside::bench
