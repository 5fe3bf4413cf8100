#include "render/GroupFit.h"

#include "platform/GameObject.h"
#include "platform/Projection.h"
#include "platform/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cstddef>

namespace roadside::render {

namespace {

// An object's scale on its canvas: the canvas's scale times every local
// scale from the canvas down, multiplied in that order (as the drawing's
// placement does, so the product is the same to the last bit).
Vec2 canvasScaleOf(const GameObject* o, const GameObject* canvasObject, float k) {
    if (!o || o == canvasObject) return {k, k};
    const Vec2 above = canvasScaleOf(o->parent(), canvasObject, k);
    return {above.x * o->localScale.x, above.y * o->localScale.y};
}

} // namespace

void GroupFit::gather(const Scene& scene) {
    // Fits carry over by object id (ids never repeat; the objects of the
    // last gathering may be gone): whether one still holds is checked
    // against what it was made of, as every frame.
    std::unordered_map<std::uint64_t, std::size_t> before;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        before.emplace(entries_[i].id, i);
    std::vector<Entry> next;
    for (auto& up : scene.objects()) {
        const GameObject& o = *up;
        const TextLabel* t = o.get<TextLabel>();
        if (!t) continue;
        Entry e;
        if (auto it = before.find(o.id()); it != before.end()) e = std::move(entries_[it->second]);
        e.id = o.id();
        e.object = &o;
        e.label = t;
        e.canvas = projection::canvasOf(o);
        next.push_back(std::move(e));
    }
    entries_ = std::move(next);
}

bool GroupFit::scaleOf(const Entry& e, Vec2 screen, const std::vector<const Camera*>& cameras,
                       Vec2& out) const {
    const GameObject& o = *e.object;
    Vec2 scale;
    if (e.canvas) {
        scale = canvasScaleOf(&o, &e.canvas->gameObject(), projection::canvasScale(*e.canvas, screen));
    } else {
        const Camera* cam = nullptr;
        for (const Camera* c : cameras)
            if (c->showsLayer(o.layer)) cam = c;
        if (!cam) return false;
        const float ppu = projection::pixelsPerUnit(*cam, screen);
        const Vec3 ws = o.worldScale();
        scale = {ws.x * ppu, ws.y * ppu};
    }
    if (auto* a = o.get<Animator>(); a && a->enabled) {
        const Animator::Pose pose = a->pose();
        scale = {scale.x * pose.scale.x, scale.y * pose.scale.y};
    }
    out = scale;
    return true;
}

void GroupFit::update(const Scene& scene, Vec2 screen, const std::vector<const Camera*>& cameras,
                      const Fit& fit) {
    fitted_ = 0;
    bool changed = false;
    if (scene.treeEpoch() != epoch_) {
        epoch_ = scene.treeEpoch();
        gather(scene);
        changed = true;
    }
    for (Entry& e : entries_) {
        const TextLabel& t = *e.label;
        Vec2 scale;
        const bool counted =
            !t.group.empty() && t.enabled && !e.object->destroyed() && scaleOf(e, screen, cameras, scale);
        if (counted == e.counted &&
            (!counted || (t.text == e.text && t.fontSize == e.fontSize && t.size == e.size &&
                          t.group == e.group && scale == e.scale)))
            continue;
        changed = true;
        e.counted = counted;
        if (!counted) continue;
        e.text = t.text;
        e.group = t.group;
        e.fontSize = t.fontSize;
        e.size = t.size;
        e.scale = scale;
        e.line = fit(t, scale);
        ++fitted_;
    }
    if (!changed) return;
    lines_.clear();
    for (const Entry& e : entries_) {
        if (!e.counted || e.line < 0) continue;
        auto [it, added] = lines_.try_emplace(e.group, e.line);
        if (!added) it->second = std::min(it->second, e.line);
    }
}

const float* GroupFit::line(const std::string& group) const {
    auto it = lines_.find(group);
    return it == lines_.end() ? nullptr : &it->second;
}

} // namespace roadside::render
