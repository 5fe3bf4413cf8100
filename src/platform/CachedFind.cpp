/*
 * Searches again only when the scene or its tree epoch differs from the remembered one; a null
 * answer is remembered too.
 */
#include "platform/CachedFind.h"

#include "platform/Scene.h"

namespace roadside {

GameObject* CachedFind::in(const Scene& scene) const {
    if (scene_ != &scene || epoch_ != scene.treeEpoch()) {
        found_ = scene.find(name_);
        scene_ = &scene;
        epoch_ = scene.treeEpoch();
    }
    return found_;
}

} // namespace roadside
