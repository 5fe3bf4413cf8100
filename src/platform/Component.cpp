/*
 * Forwards a component's calls for services to its engine and its lookups to its scene. Both
 * pointers are still null while the constructor runs, so a component can use these only once it is
 * attached, for instance from its hooks.
 */
#include "platform/Component.h"

#include "platform/CachedFind.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace roadside {

const Clock& Component::clock() const {
    return engine().clock();
}
const WallClock& Component::wallClock() const {
    return engine().wallClock();
}
Input& Component::input() const {
    return engine().input();
}
Random& Component::random() const {
    return engine().random();
}
PreferenceStore& Component::store() const {
    return engine().store();
}
Log& Component::log() const {
    return engine().log();
}
Routines& Component::routines() const {
    return engine().routines();
}
Services& Component::services() const {
    return engine().services();
}

GameObject* Component::findObject(const std::string& name) const {
    return scene().find(name);
}

GameObject* Component::findObject(const CachedFind& name) const {
    return name.in(scene());
}

void Component::startRoutine(std::function<Wait()> step) {
    engine().routines().start(this, std::move(step), clock());
}

// Without class info the name is "?"; the static string keeps the returned reference valid after
// the call.
const std::string& Component::className() const {
    static const std::string unregistered = "?";
    return class_ ? class_->name : unregistered;
}

} // namespace roadside
