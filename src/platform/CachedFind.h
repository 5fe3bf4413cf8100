#pragma once
// Scene::find for a name a component looks up every frame: the answer is
// kept until the scene's tree changes (an object created, renamed,
// destroyed, re-parented or (de)activated), so a settled frame pays one
// compare instead of a hash of the name.
#include <cstdint>
#include <string>

namespace roadside {

class GameObject;
class Scene;

class CachedFind {
  public:
    explicit CachedFind(std::string name) : name_(std::move(name)) {}

    // The first active object of that name in `scene`, as Scene::find says.
    GameObject* in(const Scene& scene) const;
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    mutable const Scene* scene_ = nullptr;
    mutable std::uint64_t epoch_ = 0;
    mutable GameObject* found_ = nullptr;
};

} // namespace roadside
