#include "platform/FieldTraits.h"

#include "platform/GameObject.h"

namespace roadside::fields {

std::string pathOf(const GameObject* o) {
    return o ? o->path() : std::string();
}

std::string pathOf(const Component* c) {
    if (!c) return {};
    return c->gameObject().path() + "#" + c->className();
}

Component* resolveComponent(const nlohmann::json& j, const RefContext& refs, bool (*accept)(Component*),
                            std::string& error) {
    if (!j.is_string()) {
        error = "expected a component reference (object path, optionally #Class)";
        return nullptr;
    }
    std::string path = j.get<std::string>();
    std::string cls;
    if (auto hash = path.find('#'); hash != std::string::npos) {
        cls = path.substr(hash + 1);
        path.resize(hash);
    }
    GameObject* o = refs.object(path);
    if (!o) {
        error = "unknown object '" + path + "'";
        return nullptr;
    }
    for (auto& c : o->components()) {
        if (!cls.empty() && c->className() != cls) continue;
        if (accept(c.get())) return c.get();
    }
    error =
        "object '" + path + "' has no " + (cls.empty() ? std::string("component of the field's type") : cls);
    return nullptr;
}

std::string expectNumberArray(const nlohmann::json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return "expected an array of " + std::to_string(n) + " numbers";
    for (std::size_t i = 0; i < n; ++i)
        if (!j[i].is_number()) return "expected an array of " + std::to_string(n) + " numbers";
    for (std::size_t i = 0; i < n; ++i)
        out[i] = j[i].get<float>();
    return "";
}

} // namespace roadside::fields
