/*
 * Stores one ClassInfo per component class, owned by the name map and pointed to by the type map.
 * Lookups that find nothing return null.
 */
#include "platform/Registry.h"

#include <cassert>

namespace roadside {

const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(const std::string& n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

void linkRuntimeComponents();

Registry& Registry::instance() {
    // Built on first use, because registrations run from static initialisers, whose order across
    // source files is not fixed.
    static Registry registry;
    linkRuntimeComponents();
    return registry;
}

ClassInfo& Registry::add(const std::string& name, std::type_index type) {
    assert(!byName_.count(name) && "component class registered twice");
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    // Taken before the move empties info; the object itself stays at its heap address, so the
    // reference and the type map's pointer remain good.
    ClassInfo& ref = *info;
    byName_[name] = std::move(info);
    byType_[type] = &ref;
    return ref;
}

const ClassInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::findByType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_)
        out.push_back(n);
    return out;
}

} // namespace roadside
