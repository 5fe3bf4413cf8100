#pragma once
// A component of the first active object of a name, kept like CachedFind
// keeps the object: looked up again only when the scene's tree changes (an
// object created, renamed, destroyed, re-parented or (de)activated, or a
// component added), so a settled frame pays two compares for it.
#include "platform/CachedFind.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

#include <cstdint>
#include <string>

namespace roadside {

template <class T> class CachedComponent {
  public:
    explicit CachedComponent(std::string objectName) : find_(std::move(objectName)) {}

    // That object's first T in `scene`, or null when there is no such object
    // or it has no T.
    T* in(const Scene& scene) const {
        if (scene_ != &scene || epoch_ != scene.treeEpoch()) {
            GameObject* o = find_.in(scene);
            found_ = o ? o->get<T>() : nullptr;
            scene_ = &scene;
            epoch_ = scene.treeEpoch();
        }
        return found_;
    }

  private:
    CachedFind find_;
    mutable const Scene* scene_ = nullptr;
    mutable std::uint64_t epoch_ = 0;
    mutable T* found_ = nullptr;
};

} // namespace roadside
