/*
 * Keeps an object's place in the scene tree and derives its path, active state and world transform
 * from it. Position and scale are stored relative to the parent and worked out by walking up on
 * each call, while the active state is cached against the scene's tree epoch.
 */
#include "platform/GameObject.h"

#include "platform/Scene.h"

#include <algorithm>

namespace roadside {

GameObject::GameObject(Scene& scene, std::uint64_t id, std::string name)
    : scene_(&scene), treeEpoch_(&scene.treeEpochValue()), id_(id), name_(std::move(name)) {}

std::weak_ptr<const void> GameObject::liveness() const {
    if (destroyed_) return {};
    if (!liveness_) liveness_ = std::make_shared<char>();
    return liveness_;
}

// Dropping the only shared owner expires the handed-out weak pointers at once, and the flag, set
// first, keeps liveness() from making a new one.
void GameObject::markDestroyed() {
    destroyed_ = true;
    liveness_.reset();
    scene_->treeChanged();
}

void GameObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    scene_->onRename(*this, old);
}

std::string GameObject::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

GameObject* GameObject::child(const std::string& n) const {
    for (GameObject* c : children_)
        if (c->name_ == n) return c;
    return nullptr;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // Read before the parent changes, or they would be measured against the new one.
    Vec3 world = worldPosition();
    Vec3 worldS = worldScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    scene_->treeChanged();
    if (keepWorld) {
        setWorldPosition(world);
        // World scale 2 under a parent of scale 4 becomes local 0.5; an axis the parent scales to
        // 0 can't be divided and keeps the world value.
        Vec3 ps = parent_ ? parent_->worldScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale = {div(worldS.x, ps.x), div(worldS.y, ps.y), div(worldS.z, ps.z)};
    }
}

// Asking the parent fills its cache too, so siblings checked later in the same epoch stop there.
bool GameObject::workOutActive() const {
    activeCached_ = active_ && (!parent_ || parent_->activeInHierarchy());
    activeEpoch_ = *treeEpoch_;
    return activeCached_;
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    scene_->treeChanged();
}

Vec3 GameObject::worldScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = parent_; p; p = p->parent_)
        s = scaled(s, p->localScale);
    return s;
}

// A local x of 3 under a parent at 10 with scale 2 lies at 16; setWorldPosition() inverts this:
// (16 - 10) / 2 = 3.
Vec3 GameObject::worldPosition() const {
    if (!parent_) return localPosition;
    return parent_->worldPosition() + scaled(localPosition, parent_->worldScale());
}

void GameObject::setWorldPosition(Vec3 p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    Vec3 base = parent_->worldPosition();
    Vec3 s = parent_->worldScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localPosition = {div(p.x - base.x, s.x), div(p.y - base.y, s.y), div(p.z - base.z, s.z)};
}

Component* GameObject::get(const std::string& className) const {
    for (auto& c : components_)
        if (c->className() == className) return c.get();
    return nullptr;
}

Component* GameObject::add(const ClassInfo& info) {
    return adopt(info.create(), &info);
}

Component* GameObject::adopt(std::unique_ptr<Component> c, const ClassInfo* info) {
    return scene_->registerComponent(*this, std::move(c), info);
}

} // namespace roadside
