#pragma once
// What a request's "object", "component" and "index" name:
// - "object": objects with exactly that name (or, for a name with '/', the
//   object at that path); with "component" too, only those carrying it;
// - "component" alone: objects carrying a component of that class;
// - "index": the n-th of those in creation order, active or not; without
//   it, the first active one, or the first one when none is active.
#include "protocol/Request.h"

#include <string>

namespace roadside {
class Component;
class GameObject;
class Scene;
} // namespace roadside

namespace roadside::protocol {

struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr; // set when the request named a class
};

enum class Lookup { Found, Missing, BadRequest };

// Sets `message` to what was wrong unless the target was found.
Lookup findTarget(const Scene& scene, const Request& request, Target& out, std::string& message);

// The same, with a missing target as an error: "" or the message.
std::string requireTarget(const Scene& scene, const Request& request, Target& out);

// Class names of an object's components, comma-separated, for messages.
std::string componentList(const GameObject& o);

} // namespace roadside::protocol
