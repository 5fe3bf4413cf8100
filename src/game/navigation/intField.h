#pragma once
// Reads a registered integer field of another subsystem's component by class
// and field name, so this folder needs no header of the component it reads.
#include "platform/GameObject.h"
#include "platform/Registry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace roadside {

inline std::optional<std::int32_t> intField(const GameObject& o, const std::string& className,
                                            const std::string& fieldName) {
    const Component* c = o.get(className);
    if (!c || !c->classInfo()) return std::nullopt;
    const FieldInfo* f = c->classInfo()->field(fieldName);
    if (!f) return std::nullopt;
    nlohmann::json v = f->get(*c);
    if (!v.is_number_integer()) return std::nullopt;
    return v.get<std::int32_t>();
}

} // namespace roadside
