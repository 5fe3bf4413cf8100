#pragma once
// An integer field of another component, read by class and field name, so
// one folder of the game reads another's state without its header. Kept
// like CachedComponent: the object, its component and the field are looked
// up again only when the scene's tree changes.
#include "platform/CachedFind.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

#include <cstdint>
#include <optional>
#include <string>

namespace roadside {

class CachedIntField {
  public:
    CachedIntField(std::string objectName, std::string className, std::string fieldName)
        : find_(std::move(objectName)), className_(std::move(className)), fieldName_(std::move(fieldName)) {}

    // The field of that class on the first active object of that name in
    // `scene`; nothing when there is no such object, component or field, or
    // the field holds no integer.
    std::optional<std::int32_t> in(const Scene& scene) const {
        if (scene_ != &scene || epoch_ != scene.treeEpoch()) {
            GameObject* o = find_.in(scene);
            component_ = o ? o->get(className_) : nullptr;
            field_ =
                component_ && component_->classInfo() ? component_->classInfo()->field(fieldName_) : nullptr;
            scene_ = &scene;
            epoch_ = scene.treeEpoch();
        }
        if (!field_) return std::nullopt;
        const nlohmann::json v = field_->get(*component_);
        if (!v.is_number_integer()) return std::nullopt;
        return v.get<std::int32_t>();
    }

  private:
    CachedFind find_;
    std::string className_;
    std::string fieldName_;
    mutable const Scene* scene_ = nullptr;
    mutable std::uint64_t epoch_ = 0;
    mutable const Component* component_ = nullptr;
    mutable const FieldInfo* field_ = nullptr;
};

} // namespace roadside
