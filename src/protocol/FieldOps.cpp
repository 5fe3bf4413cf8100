// call, get, set: public operations and fields through the component
// registry, as bound buttons and the scene loader use them. "enabled" is a
// field of every component.
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "protocol/JsonNumbers.h"
#include "protocol/OpTable.h"
#include "protocol/Session.h"
#include "protocol/Target.h"

namespace roadside::protocol {
namespace {

const std::string kEnabled = "enabled";

// Names the valid fields for an error message; "enabled" is added by hand because the registry
// does not list it.
std::string fieldList(const Component& c) {
    std::string out = kEnabled;
    if (const ClassInfo* info = c.classInfo())
        for (const FieldInfo& f : info->fields)
            out += ", " + f.name;
    return out;
}

// The component that holds `field`: the named one, or the first on the
// object whose class has it. `info` is null for "enabled".
std::string findField(const Target& t, const std::string& field, Component*& owner, const FieldInfo*& info) {
    // An empty result with info still null means "enabled"; callers must test info before using
    // it.
    info = nullptr;
    // A named component is the only candidate: if it lacks the field the request fails, without
    // trying the object's other components.
    if (t.component) {
        owner = t.component;
        if (field == kEnabled) return "";
        if (t.component->classInfo()) info = t.component->classInfo()->field(field);
        if (info) return "";
        return t.component->className() + " has no field '" + field +
               "' (fields: " + fieldList(*t.component) + ")";
    }
    if (field == kEnabled) {
        // Without a component name "enabled" is accepted only when the object has exactly one
        // component; otherwise it would be unclear which one is meant.
        if (t.object->components().size() == 1) {
            owner = t.object->components().front().get();
            return "";
        }
        return "'enabled' is a field of every component: name one with 'component' (on '" + t.object->path() +
               "': " + componentList(*t.object) + ")";
    }
    // The first match in component order wins, so a field that two components share needs
    // 'component' to reach the second.
    for (auto& c : t.object->components())
        if (c->classInfo())
            if (const FieldInfo* f = c->classInfo()->field(field)) {
                owner = c.get();
                info = f;
                return "";
            }
    return "no component of '" + t.object->path() + "' has a field '" + field +
           "' (components: " + componentList(*t.object) + ")";
}

// The part get and set have in common. An empty result means owner is set; any other is the error
// text to send.
std::string readFieldRequest(Session& session, const Request& request, Component*& owner,
                             const FieldInfo*& info, std::string& field) {
    if (auto e = request.text("field", field); !e.empty()) return e;
    Target t;
    if (auto e = requireTarget(session.scene(), request, t); !e.empty()) return e;
    return findField(t, field, owner, info);
}

} // namespace

ROADSIDE_PROTOCOL_OP(get, session, request) {
    Component* owner = nullptr;
    const FieldInfo* info = nullptr;
    std::string field;
    if (auto e = readFieldRequest(session, request, owner, info, field); !e.empty()) return Reply::error(e);
    if (!info) return Reply::ok({{"value", owner->enabled}});
    nlohmann::json value = info->get(*owner);
    // tidyFloats goes through a 32-bit float, which would cut the digits of a real double, so
    // fields whose type name contains "double" are sent as they are.
    if (info->type.find("double") == std::string::npos) tidyFloats(value);
    return Reply::ok({{"value", std::move(value)}});
}

ROADSIDE_PROTOCOL_OP(set, session, request) {
    Component* owner = nullptr;
    const FieldInfo* info = nullptr;
    std::string field;
    if (auto e = readFieldRequest(session, request, owner, info, field); !e.empty()) return Reply::error(e);
    if (!request.has("value")) return Reply::error("'value' is missing");
    const nlohmann::json& value = request.body()["value"];
    // Prefix for errors, such as "Button.interactable of '<path>'", so the caller sees which
    // component was picked when it named only an object.
    const std::string at = owner->className() + "." + field + " of '" + owner->gameObject().path() + "'";
    if (!info) {
        // "enabled" bypasses the registry's setter, so its type is checked here: 0 and 1 are
        // refused.
        if (!value.is_boolean()) return Reply::error(at + ": expected true or false");
        owner->enabled = value.get<bool>();
        return Reply::ok();
    }
    if (auto e = info->set(*owner, value, session.scene()); !e.empty()) return Reply::error(at + ": " + e);
    return Reply::ok();
}

// Invokes a registered operation now, between frames. With only an object,
// the first of its components that has the operation.
ROADSIDE_PROTOCOL_OP(call, session, request) {
    std::string operation;
    if (auto e = request.text("operation", operation); !e.empty()) return Reply::error(e);
    Target t;
    if (auto e = requireTarget(session.scene(), request, t); !e.empty()) return Reply::error(e);
    // Gives null both for a class without registration and for one without the operation, so
    // either is passed over in the search below.
    auto opOf = [&](Component* c) { return c->classInfo() ? c->classInfo()->operation(operation) : nullptr; };
    Component* owner = t.component;
    const OperationInfo* op = owner ? opOf(owner) : nullptr;
    // The search runs only when no component was named; a named one without the operation ends in
    // the error below.
    if (!owner)
        for (auto& c : t.object->components())
            if ((op = opOf(c.get()))) {
                owner = c.get();
                break;
            }
    if (!op) {
        std::string where =
            t.component ? t.component->className() + " on '" + t.object->path() + "'"
                        : "any component of '" + t.object->path() + "' (" + componentList(*t.object) + ")";
        return Reply::error("no operation '" + operation + "' on " + where);
    }
    // Runs the operation directly. A Button's interactable flag is tested in Button::onClick, so
    // it does not hold back an operation called here.
    op->invoke(*owner);
    return Reply::ok();
}

} // namespace roadside::protocol
