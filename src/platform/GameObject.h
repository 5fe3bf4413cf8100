#pragma once
// A named object of the running scene: a transform without rotation, a place
// in the tree, an active flag, draw and hit data, and its components.
#include "platform/Component.h"
#include "platform/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace roadside {

class Scene;

class GameObject {
  public:
    GameObject(Scene& scene, std::uint64_t id, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::uint64_t id() const { return id_; }
    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    // Slash-separated names from the root, e.g. "Canvas/Shop/ButtonBeer".
    std::string path() const;

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(const std::string& name) const;
    // Re-parents; keepWorld keeps the world position by adjusting the local one.
    void setParent(GameObject* parent, bool keepWorld);

    bool activeSelf() const { return active_; }
    // Cached per object until an active flag or a parent changes anywhere
    // in the scene.
    bool activeInHierarchy() const { return activeEpoch_ == *treeEpoch_ ? activeCached_ : workOutActive(); }
    void setActive(bool active);
    // True once a destroy has taken effect (the object is about to be freed).
    bool destroyed() const { return destroyed_; }
    // Shared with the ObjectRefs to this object and its components until the
    // object is destroyed; empty from then on.
    std::weak_ptr<const void> liveness() const;

    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec3 worldPosition() const;
    Vec3 worldScale() const;
    void setWorldPosition(Vec3 p);
    void translate(Vec3 d) { localPosition = localPosition + d; }

    // Draw data: layers are drawn by cameras that list them; order sorts
    // within a layer (higher on top).
    std::string layer = "world";
    int order = 0;
    // Pointer hit rectangle in local units around the object's position.
    std::optional<Rect> hitArea;
    // Screen anchor (0..1) for objects directly under a screen-space canvas.
    Vec2 anchor{0.5f, 0.5f};

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // First component that is a T. Classes are told apart by their tag; a
    // base class (Graphic) is matched through a per-class memo of the cast.
    template <class T> T* get() const {
        using Class = std::remove_cv_t<T>;
        static_assert(std::is_base_of_v<Component, Class>);
        for (auto& c : components_) {
            Component* p = c.get();
            if (p->typeTag() == roadside::typeTag<Class>()) return static_cast<Class*>(p);
            if constexpr (std::is_final_v<Class>) {
                if (!p->typeTag())
                    if (auto* t = dynamic_cast<Class*>(p)) return t;
            } else if (isA<Class>(*p)) {
                return static_cast<Class*>(p);
            }
        }
        return nullptr;
    }
    // First component whose registered class name is `className`.
    Component* get(const std::string& className) const;
    // Adds a component of a registered class and runs nothing: hooks follow
    // the scene's rules (see Scene::attach).
    template <class T> T* add();
    Component* add(const ClassInfo& info);

  private:
    friend class Scene;
    // Whether c is a T: one dynamic_cast per class, remembered by its tag.
    template <class T> static bool isA(Component& c) {
        // Every component is a Component: no cast (and no test of an
        // address that cannot be null) for the base class itself.
        if constexpr (std::is_base_of_v<T, Component>) return true;
        if (!c.typeTag()) return dynamic_cast<T*>(&c) != nullptr;
        thread_local std::vector<std::pair<const void*, bool>> memo;
        for (auto& [tag, yes] : memo)
            if (tag == c.typeTag()) return yes;
        bool yes = dynamic_cast<T*>(&c) != nullptr;
        memo.emplace_back(c.typeTag(), yes);
        return yes;
    }
    Component* adopt(std::unique_ptr<Component> c, const ClassInfo* info);
    // Marks the object destroyed and lets every reference to it go null.
    void markDestroyed();

    bool workOutActive() const;

    Scene* scene_;
    const std::uint64_t* treeEpoch_; // the scene's, read inline by activeInHierarchy()
    std::uint64_t id_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    bool active_ = true;
    bool destroyed_ = false;
    mutable bool activeCached_ = true;
    // The scene's tree epoch the cached flag was worked out at (0: never).
    mutable std::uint64_t activeEpoch_ = 0;
    // Made on the first reference taken, so objects nobody points at cost
    // nothing.
    mutable std::shared_ptr<const void> liveness_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace roadside

#include "platform/Registry.h"

namespace roadside {
template <class T> T* GameObject::add() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    c->tag_ = typeTag<T>();
    adopt(std::move(c), Registry::instance().findByType(typeid(T)));
    return raw;
}
} // namespace roadside
