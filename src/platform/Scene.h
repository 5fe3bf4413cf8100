#pragma once
// The running scene: owns every object, keeps the name index, spawns
// templates, and applies the deferred changes of the frame loop (creation
// hooks, timed destroys).
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/RefContext.h"
#include "platform/Template.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace roadside {

class Engine;

class Scene final : public RefContext {
  public:
    explicit Scene(Engine& engine) : engine_(&engine) {}
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }

    // A new empty object, last in creation order.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // First active object (in creation order) with exactly this name.
    GameObject* find(const std::string& name) const;
    // Every object with this name, active or not, in creation order.
    const std::vector<GameObject*>& findAll(const std::string& name) const;
    // "A/B/C": a root named A, its child B, its child C (active or not).
    GameObject* findPath(const std::string& path) const;
    GameObject* byId(std::uint64_t id) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Templates and clips of the scene data.
    void addTemplate(Template t);
    void addClip(AudioClip c) { clips_[c.name] = c; }
    const Template* templ(const std::string& name) const override;
    std::optional<AudioClip> clip(const std::string& name) const override;
    GameObject* object(const std::string& path) const override { return findPath(path); }
    const std::map<std::string, Template>& templates() const { return templates_; }
    const std::map<std::string, AudioClip>& clips() const { return clips_; }

    // Instance of a template at a world position, named "<template>(Clone)",
    // with no parent. Its creation hooks run at once. Returns nullptr (and
    // logs) if the template's data is broken.
    GameObject* spawn(const Template& t, Vec3 position);
    // Removes the object and its subtree `delay` seconds of game clock from
    // now; removal happens at the end of a frame.
    void destroy(GameObject& object, float delay = 0);

    // Removes an object at once, before any hook ran on it (a tree whose
    // build failed, or a template checked at load).
    void discard(GameObject& object);

    // Runs onCreate for components added since the last call whose object
    // is active in the hierarchy, in creation order.
    void flushCreate();
    // Runs onStart for created, enabled, active components not yet started.
    void startPending();
    // Applies destroys whose time has come.
    void applyDestroys(double now);

    // Called by GameObject.
    void onRename(GameObject& o, const std::string& oldName);
    Component* registerComponent(GameObject& o, std::unique_ptr<Component> c, const ClassInfo* info);
    std::uint64_t nextComponentOrder() { return ++componentOrder_; }

    // Enabled components of active objects in creation order, for the frame
    // loop; the list is rebuilt only when components are added or removed.
    const std::vector<Component*>& liveComponents();
    // The live components that may have a frame step / a fixed step, in
    // creation order: all of them until their class showed it has none.
    const std::vector<Component*>& updaters();
    const std::vector<Component*>& fixedSteppers();
    // Drops the components whose class showed it has no step of that kind.
    void dropStepless();
    // The updaters that would get their update now as far as the tree and
    // the starts tell: started, on a live object active in the hierarchy
    // (whether each is enabled, the frame loop asks), in creation order.
    // Worked out again only when the tree, a start or the list changed, so a
    // settled frame visits no object to decide who runs.
    const std::vector<Component*>& runnableUpdaters();

    // Changes whenever an object is created, renamed, destroyed, re-parented
    // or (de)activated; never repeats, not even across scenes, so a cache
    // that holds it knows its answer is still good.
    std::uint64_t treeEpoch() const { return treeEpoch_; }
    // Where the epoch lives, for objects that read it without a call.
    const std::uint64_t& treeEpochValue() const { return treeEpoch_; }
    void treeChanged() { treeEpoch_ = nextEpoch(); }

  private:
    static std::uint64_t nextEpoch();
    void removeObjects(const std::vector<GameObject*>& doomed);
    void collectSubtree(GameObject& o, std::vector<GameObject*>& out);

    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    std::unordered_map<std::uint64_t, GameObject*> byId_;
    std::map<std::string, Template> templates_;
    std::map<std::string, AudioClip> clips_;
    std::vector<Component*> uncreated_;
    std::vector<Component*> unstarted_;
    std::vector<Component*> all_;
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedSteppers_;
    std::vector<Component*> runnable_;
    std::uint64_t runnableEpoch_ = 0; // the tree epoch runnable_ was worked out at (0: never)
    bool runnableStale_ = true;       // a start or a change of updaters_ since
    bool allDirty_ = false;
    std::uint64_t treeEpoch_ = nextEpoch();
    struct PendingDestroy {
        std::uint64_t id;
        double at;
    };
    std::vector<PendingDestroy> destroys_;
    std::uint64_t nextId_ = 0;
    std::uint64_t componentOrder_ = 0;
};

} // namespace roadside
