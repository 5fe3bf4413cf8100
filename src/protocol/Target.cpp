/*
 * Resolves the object and component a request names in three steps: check the fields, gather
 * matching live objects, then pick one by index or by activity. Malformed requests end as
 * BadRequest before the scene is searched, while a well-formed request that matches nothing ends
 * as Missing. The target is written only on success.
 */
#include "protocol/Target.h"

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

#include <limits>
#include <vector>

namespace roadside::protocol {

std::string componentList(const GameObject& o) {
    std::string out;
    for (auto& c : o.components())
        out += (out.empty() ? "" : ", ") + c->className();
    return out.empty() ? "none" : out;
}

Lookup findTarget(const Scene& scene, const Request& request, Target& out, std::string& message) {
    std::string name, cls;
    long long index = -1;
    if (!request.has("object") && !request.has("component")) {
        message = "name an 'object' or a 'component'";
        return Lookup::BadRequest;
    }
    if (auto e = request.optionalText("object", name); !e.empty()) return message = e, Lookup::BadRequest;
    if (auto e = request.optionalText("component", cls); !e.empty()) return message = e, Lookup::BadRequest;
    // Since 0 is the lowest index accepted, -1 can only mean that none was given.
    if (auto e = request.optionalInteger("index", index, 0, std::numeric_limits<int>::max()); !e.empty())
        return message = e, Lookup::BadRequest;
    // Checked against the registry so that an unknown class is a bad request, not a missing
    // object.
    if (request.has("component") && !Registry::instance().find(cls)) {
        message = "unknown component '" + cls + "'";
        return Lookup::BadRequest;
    }

    std::vector<GameObject*> candidates;
    auto consider = [&](GameObject* o) {
        // The null test covers a path lookup that finds nothing.
        if (o && !o->destroyed() && (cls.empty() || o->get(cls))) candidates.push_back(o);
    };
    if (request.has("object")) {
        for (GameObject* o : scene.findAll(name))
            consider(o);
        // The path is tried only when no object has the whole name. A name match rejected for
        // lacking the class still rules it out.
        if (scene.findAll(name).empty() && name.find('/') != std::string::npos)
            consider(scene.findPath(name));
    } else {
        for (auto& o : scene.objects())
            consider(o.get());
    }

    std::string what = request.has("object") ? "object '" + name + "'" : "object";
    if (!cls.empty()) what += " with a " + cls;
    GameObject* chosen = nullptr;
    // With three candidates, indexes 0 to 2 choose one and 3 reports "there are 3".
    if (index >= 0) {
        if (static_cast<std::size_t>(index) < candidates.size())
            chosen = candidates[index];
        else
            message = "no " + what + " at index " + std::to_string(index) + " (there are " +
                      std::to_string(candidates.size()) + ")";
    } else {
        // For candidates inactive, active, active, this picks the second, whereas index 0 would
        // pick the first.
        for (GameObject* o : candidates)
            if (o->activeInHierarchy()) {
                chosen = o;
                break;
            }
        if (!chosen && !candidates.empty()) chosen = candidates.front();
        if (!chosen) message = "no " + what;
    }
    if (!chosen) return Lookup::Missing;
    out.object = chosen;
    out.component = cls.empty() ? nullptr : chosen->get(cls);
    return Lookup::Found;
}

std::string requireTarget(const Scene& scene, const Request& request, Target& out) {
    std::string message;
    return findTarget(scene, request, out, message) == Lookup::Found ? "" : message;
}

} // namespace roadside::protocol
