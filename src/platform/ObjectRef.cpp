/*
 * Finds the object behind a reference and passes on its liveness, giving an empty pointer for null
 * or for a component with no object.
 */
#include "platform/ObjectRef.h"

#include "platform/GameObject.h"

namespace roadside::refs {

std::weak_ptr<const void> liveness(const GameObject* o) {
    return o ? o->liveness() : std::weak_ptr<const void>();
}

std::weak_ptr<const void> liveness(const Component* c) {
    return c && c->object_ ? c->object_->liveness() : std::weak_ptr<const void>();
}

} // namespace roadside::refs
