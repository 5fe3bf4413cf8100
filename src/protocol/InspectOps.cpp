// object, count, store, log, quit: looking at the game without changing it
// (and leaving).
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "protocol/JsonNumbers.h"
#include "protocol/OpTable.h"
#include "protocol/Session.h"
#include "protocol/Target.h"

namespace roadside::protocol {
namespace {

// Gathers the object's state into an ordered JSON object, so the reply lists fields in the order
// they are added here. "parent" is null for an object at the root.
nlohmann::ordered_json describe(const GameObject& o) {
    nlohmann::ordered_json d = {
        {"exists", true},
        {"name", o.name()},
        {"path", o.path()},
        {"active", o.activeInHierarchy()},
        {"activeSelf", o.activeSelf()},
        {"position", vecJson(o.worldPosition())},
        {"localPosition", vecJson(o.localPosition)},
        {"scale", vecJson(o.localScale)},
        {"parent", o.parent() ? nlohmann::json(o.parent()->path()) : nlohmann::json()},
        {"layer", o.layer},
        {"order", o.order}};
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : o.components())
        components.push_back(c->className());
    d["components"] = std::move(components);
    // The label is looked up once and used twice: for its text here, and for the tint below when
    // there is no picture.
    const auto* label = o.get<TextLabel>();
    if (label) {
        d["text"] = label->text;
        d["fontSize"] = floatJson(label->fontSize);
    }
    // The tint of the picture; an object with only a label reports its colour.
    if (const auto* g = o.get<Graphic>()) {
        // With both a picture and a label, the picture's colour is reported and the label's is
        // left out.
        d["tint"] = colorJson(g->color);
        d["sprite"] = g->sprite;
    } else if (label) {
        d["tint"] = colorJson(label->color);
    }
    return d;
}

} // namespace

ROADSIDE_PROTOCOL_OP(object, session, request) {
    Target t;
    std::string message;
    // A missing object is a normal answer here, {"ok":true,"exists":false}, so a caller can ask
    // whether something is there. Only a malformed request is an error.
    switch (findTarget(session.scene(), request, t, message)) {
    case Lookup::BadRequest:
        return Reply::error(message);
    case Lookup::Missing:
        return Reply::ok({{"exists", false}});
    case Lookup::Found:
        break;
    }
    return Reply::ok(describe(*t.object));
}

// Counts objects of that name that are active together with their parents. No match gives 0, not
// an error.
ROADSIDE_PROTOCOL_OP(count, session, request) {
    std::string name;
    if (auto e = request.text("object", name); !e.empty()) return Reply::error(e);
    long long n = 0;
    for (GameObject* o : session.scene().findAll(name))
        if (!o->destroyed() && o->activeInHierarchy()) ++n;
    return Reply::ok({{"value", n}});
}

// "type" tells the number 5 from the text "5". An absent key gives null for both fields.
ROADSIDE_PROTOCOL_OP(store, session, request) {
    std::string key;
    if (auto e = request.text("key", key); !e.empty()) return Reply::error(e);
    auto v = session.store().peek(key);
    if (!v) return Reply::ok({{"value", nullptr}, {"type", nullptr}});
    if (const auto* i = std::get_if<std::int32_t>(&*v)) return Reply::ok({{"value", *i}, {"type", "int"}});
    // Reached only when the value is not an int; a further type in the variant would need its own
    // branch, or std::get would throw.
    return Reply::ok({{"value", std::get<std::string>(*v)}, {"type", "string"}});
}

ROADSIDE_PROTOCOL_OP(log, session, request) {
    return Reply::ok({{"lines", session.engine().log().drain()}});
}

ROADSIDE_PROTOCOL_OP(quit, session, request) {
    // Only requests the end, so this op still returns its own reply.
    session.requestQuit();
    return Reply::ok();
}

} // namespace roadside::protocol
