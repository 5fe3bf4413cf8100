#pragma once
// The one base class of every component. A component is attached to one
// scene object and receives the hooks of the frame loop; every hook is empty
// here. The game's components derive from this and from nothing else.
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/TypeTag.h"

#include <cstdint>
#include <functional>
#include <string>

namespace roadside {

class CachedFind;
class Engine;
class GameObject;
class Scene;
class Clock;
class WallClock;
class Input;
class Random;
class PreferenceStore;
class Log;
class Routines;
struct ClassInfo;
struct Services;
struct Wait;

// Positions of a drag, in screen pixels with the origin at the bottom left.
struct DragEvent {
    Vec2 pressPosition;
    Vec2 position;
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void onCreate() {}
    virtual void onStart() {}
    // The empty defaults note that the class has no step of that kind, so
    // the frame loop stops visiting it for that step.
    virtual void update() { noUpdate_ = true; }
    virtual void fixedUpdate() { noFixedUpdate_ = true; }
    virtual void onPress() {}
    virtual void onRelease() {}
    // A press and release over the same object (what a UI button acts on).
    virtual void onClick() {}
    virtual void onPointerEnter() {}
    virtual void onPointerOver() {}
    virtual void onPointerExit() {}
    virtual void onDrag(const DragEvent&) {}
    virtual void onEndDrag(const DragEvent&) {}
    // True for components that take drags; a drag that begins over a child
    // goes to the nearest object up the tree that has one.
    virtual bool handlesDrag() const { return false; }

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const { return *engine_; }
    Scene& scene() const { return *scene_; }
    const Clock& clock() const;
    const WallClock& wallClock() const;
    Input& input() const;
    Random& random() const;
    PreferenceStore& store() const;
    Log& log() const;
    Routines& routines() const;
    Services& services() const;
    // Shortcuts: find an active object by name; start a waiting routine
    // owned by this component (its first step runs at once).
    GameObject* findObject(const std::string& name) const;
    // The same for a name looked up every frame (see CachedFind).
    GameObject* findObject(const CachedFind& name) const;
    void startRoutine(std::function<Wait()> step);

    const ClassInfo* classInfo() const { return class_; }
    const std::string& className() const;
    bool started() const { return started_; }
    std::uint64_t creationOrder() const { return order_; }
    // The class's own tag (see typeTag), or null for a class never told.
    const void* typeTag() const { return tag_; }
    // False once a call showed the class keeps the empty default step.
    bool hasUpdate() const { return !noUpdate_; }
    bool hasFixedUpdate() const { return !noFixedUpdate_; }

    // Disabled components get no frame, fixed-step or pointer hooks.
    bool enabled = true;

  private:
    friend class Scene;
    friend class GameObject;
    friend std::weak_ptr<const void> refs::liveness(const Component* c);
    // Next to `enabled`: what the frame loop reads of every component.
    bool started_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    GameObject* object_ = nullptr;
    // The object's scene and its engine, kept here so the frame's lookups
    // (the station, the clock, the input) need not visit the object.
    Scene* scene_ = nullptr;
    Engine* engine_ = nullptr;
    const ClassInfo* class_ = nullptr;
    const void* tag_ = nullptr;
    std::uint64_t order_ = 0;
};

} // namespace roadside
