/*
 * Owns the game objects and walks their components through life. A component enters uncreated_
 * when registered, moves to unstarted_ as its onCreate runs and counts as started once
 * startPending() reaches it, after which runnableUpdaters() can list it. Objects own their
 * components, while the name and id indexes and the component lists hold plain pointers, so
 * removal has to clear those before memory is freed. destroy() only queues an id for
 * applyDestroys(), whereas discard() removes at once; both end in removeObjects().
 */
#include "platform/Scene.h"

#include "platform/Engine.h"
#include "platform/SceneData.h"

#include <algorithm>
#include <atomic>

namespace roadside {

Scene::~Scene() {
    // Every reference into the scene goes null first; then components are
    // freed before objects, so no destructor sees a half-freed tree.
    for (auto& o : objects_)
        o->markDestroyed();
    for (auto& o : objects_)
        o->components_.clear();
}

// The counter is shared by all scenes, so an epoch handed to one is not handed to another; the
// first is 1.
std::uint64_t Scene::nextEpoch() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, ++nextId_, std::move(name));
    GameObject& ref = *o;
    objects_.push_back(std::move(o));
    // Ids only grow, so appending keeps each name's list in id order, which the binary search in
    // onRename() relies on.
    byName_[ref.name()].push_back(&ref);
    byId_[ref.id()] = &ref;
    treeChanged();
    if (parent) ref.setParent(parent, false);
    return ref;
}

// Gives the first created match that is active in the hierarchy; inactive namesakes are passed
// over.
GameObject* Scene::find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroyed() && o->activeInHierarchy()) return o;
    return nullptr;
}

// Inactive objects are included. The result refers to the index itself, so creating, renaming or
// removing an object of that name can change or invalidate it.
const std::vector<GameObject*>& Scene::findAll(const std::string& name) const {
    static const std::vector<GameObject*> none;
    auto it = byName_.find(name);
    return it == byName_.end() ? none : it->second;
}

GameObject* Scene::findPath(const std::string& path) const {
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    GameObject* at = nullptr;
    for (GameObject* o : findAll(head))
        if (!o->parent() && !o->destroyed()) {
            at = o;
            break;
        }
    // For "A/B/C" the head is "A" and slash is 1; the first turn finds the next slash at 3 and
    // steps to "B", the second finds none and steps to "C". A path without a slash returns the
    // root itself, and a missing child ends the loop with null.
    while (at && slash != std::string::npos) {
        std::size_t next = path.find('/', slash + 1);
        at = at->child(
            path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1));
        slash = next;
    }
    return at;
}

GameObject* Scene::byId(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void Scene::addTemplate(Template t) {
    // The name is copied first because t is moved from in the next statement.
    std::string n = t.name;
    templates_[n] = std::move(t);
}

const Template* Scene::templ(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

std::optional<AudioClip> Scene::clip(const std::string& name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) return std::nullopt;
    return it->second;
}

GameObject* Scene::spawn(const Template& t, Vec3 position) {
    GameObject* root = nullptr;
    std::string err = buildTree(*this, t.data, nullptr, t.name + "(Clone)", "template " + t.name, &root);
    if (!err.empty()) {
        engine().log().write("spawn failed: " + err);
        // A failed build may leave a partial tree, which is removed before null is returned.
        if (root) discard(*root);
        return nullptr;
    }
    // Set before flushCreate(), so the onCreate hooks run there see the spawn position.
    root->localPosition = position;
    flushCreate();
    return root;
}

void Scene::destroy(GameObject& object, float delay) {
    // The id is stored, not the pointer, so an object that goes away earlier is simply not found
    // when the time comes. A negative delay counts as zero.
    destroys_.push_back({object.id(), engine().clock().preciseTime() + std::max(0.0f, delay)});
}

void Scene::flushCreate() {
    // onCreate may add components or spawn; those are created in a later
    // pass of this loop, in order.
    for (std::size_t i = 0; i < uncreated_.size();) {
        Component* c = uncreated_[i];
        // Components of inactive objects stay queued and get onCreate in a later flush, once the
        // object is active.
        if (c->gameObject().destroyed() || !c->gameObject().activeInHierarchy()) {
            ++i;
            continue;
        }
        // Leaves the queue before the hook runs: onCreate may spawn, which calls flushCreate()
        // again, and the component must not be created twice. The index stays put because the next
        // entry slides into its place.
        uncreated_.erase(uncreated_.begin() + static_cast<std::ptrdiff_t>(i));
        unstarted_.push_back(c);
        c->onCreate();
    }
}

void Scene::startPending() {
    flushCreate();
    for (std::size_t i = 0; i < unstarted_.size();) {
        Component* c = unstarted_[i];
        // Being disabled holds back onStart only; onCreate has already run by then.
        if (!c->enabled || c->gameObject().destroyed() || !c->gameObject().activeInHierarchy()) {
            ++i;
            continue;
        }
        unstarted_.erase(unstarted_.begin() + static_cast<std::ptrdiff_t>(i));
        c->started_ = true;
        runnableStale_ = true;
        c->onStart();
    }
}

Component* Scene::registerComponent(GameObject& o, std::unique_ptr<Component> c, const ClassInfo* info) {
    c->object_ = &o;
    c->scene_ = this;
    c->engine_ = engine_;
    c->class_ = info;
    c->order_ = nextComponentOrder();
    Component* raw = c.get();
    if (!raw->tag_ && info) raw->tag_ = info->tag;
    o.components_.push_back(std::move(c));
    uncreated_.push_back(raw);
    all_.push_back(raw);
    // Every component joins both step lists at first; dropStepless() later takes out those without
    // the matching hook.
    updaters_.push_back(raw);
    fixedSteppers_.push_back(raw);
    runnableStale_ = true;
    treeChanged(); // what the object's components answer to get<>() changed
    return raw;
}

const std::vector<Component*>& Scene::liveComponents() {
    // Swept only after a removal. The test reads each component's object, so it has to run while
    // both are still in memory.
    if (allDirty_) {
        auto dead = [](Component* c) { return c->gameObject().destroyed(); };
        all_.erase(std::remove_if(all_.begin(), all_.end(), dead), all_.end());
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), dead), updaters_.end());
        fixedSteppers_.erase(std::remove_if(fixedSteppers_.begin(), fixedSteppers_.end(), dead),
                             fixedSteppers_.end());
        allDirty_ = false;
        runnableStale_ = true;
    }
    return all_;
}

const std::vector<Component*>& Scene::runnableUpdaters() {
    liveComponents();
    // Rebuilt when a component starts or the lists change, or when the tree epoch has moved. The
    // enabled flag is not part of the test, so disabled components stay listed.
    if (runnableStale_ || runnableEpoch_ != treeEpoch_) {
        runnable_.clear();
        for (Component* c : updaters_)
            if (c->started() && !c->gameObject().destroyed() && c->gameObject().activeInHierarchy())
                runnable_.push_back(c);
        runnableEpoch_ = treeEpoch_;
        runnableStale_ = false;
    }
    return runnable_;
}

const std::vector<Component*>& Scene::updaters() {
    liveComponents();
    return updaters_;
}

const std::vector<Component*>& Scene::fixedSteppers() {
    liveComponents();
    return fixedSteppers_;
}

void Scene::dropStepless() {
    runnableStale_ = true;
    updaters_.erase(
        std::remove_if(updaters_.begin(), updaters_.end(), [](Component* c) { return !c->hasUpdate(); }),
        updaters_.end());
    fixedSteppers_.erase(std::remove_if(fixedSteppers_.begin(), fixedSteppers_.end(),
                                        [](Component* c) { return !c->hasFixedUpdate(); }),
                         fixedSteppers_.end());
}

// Expects the object to carry its new name already. With ids 2, 5 and 9 under that name, a renamed
// object with id 7 goes in before 9.
void Scene::onRename(GameObject& o, const std::string& oldName) {
    treeChanged();
    auto& old = byName_[oldName];
    old.erase(std::remove(old.begin(), old.end(), &o), old.end());
    auto& list = byName_[o.name()];
    // Keep creation order so find() stays "first created".
    auto pos = std::lower_bound(list.begin(), list.end(), &o,
                                [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
    list.insert(pos, &o);
}

void Scene::collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (GameObject* c : o.children())
        collectSubtree(*c, out);
}

void Scene::applyDestroys(double now) {
    if (destroys_.empty()) return;
    std::vector<GameObject*> doomed;
    for (std::size_t i = 0; i < destroys_.size();) {
        // A microsecond of slack absorbs rounding in summed times: an entry due at 2.0000005 is
        // taken when now is 2.0.
        if (destroys_[i].at > now + 1e-6) {
            ++i;
            continue;
        }
        // An object may be collected twice, if queued twice or due together with its parent;
        // removeObjects() copes with that.
        if (GameObject* o = byId(destroys_[i].id); o && !o->destroyed()) collectSubtree(*o, doomed);
        destroys_.erase(destroys_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    removeObjects(doomed);
}

// The object and its whole subtree are freed on return, so plain pointers to them must not be used
// afterwards. A destroy still queued for one finds no such id and does nothing.
void Scene::discard(GameObject& object) {
    std::vector<GameObject*> doomed;
    collectSubtree(object, doomed);
    removeObjects(doomed);
}

void Scene::removeObjects(const std::vector<GameObject*>& doomed) {
    if (doomed.empty()) return;
    // The whole batch is marked before anything is unlinked, because the sweeps below recognise
    // doomed components by that flag. Routines are cancelled here while the owner pointers are
    // still valid.
    for (GameObject* o : doomed) {
        o->markDestroyed();
        for (auto& c : o->components_)
            engine().routines().cancelOwner(c.get());
    }
    auto isDoomedComponent = [](Component* c) { return c->gameObject().destroyed(); };
    uncreated_.erase(std::remove_if(uncreated_.begin(), uncreated_.end(), isDoomedComponent),
                     uncreated_.end());
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), isDoomedComponent),
                     unstarted_.end());
    // Forces the sweep now, before components_.clear() below frees what the lists point to.
    allDirty_ = true;
    liveComponents();
    for (GameObject* o : doomed) {
        // Detach the subtree root from a surviving parent.
        if (o->parent() && !o->parent()->destroyed()) {
            auto& sib = o->parent()->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        }
        auto& list = byName_[o->name()];
        list.erase(std::remove(list.begin(), list.end(), o), list.end());
        if (list.empty()) byName_.erase(o->name());
        byId_.erase(o->id());
        o->components_.clear();
    }
    // Objects are freed last: the loop above reads parents and may visit an object twice, so each
    // must stay in memory until it ends.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed(); }),
                   objects_.end());
}

} // namespace roadside
