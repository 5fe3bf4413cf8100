/*
 * Turns a frame's pointer input into hover, press, click and drag calls on the components of the
 * object under the pointer. deliver() first replays the presses and releases in order, then starts
 * or continues a drag, and settles the hover last from the final position. Between calls the
 * hovered, pressed and dragged objects are held as ids, with 0 for none, and looked up again
 * before use, so one destroyed meanwhile is passed over.
 */
#include "platform/PointerDispatch.h"

#include "platform/GameObject.h"
#include "platform/Projection.h"
#include "platform/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

namespace roadside {
namespace {

// Calls f on the object's enabled, started components; a null object is ignored, so callers can
// pass the result of live() unchecked.
template <class F> void each(GameObject* o, F&& f) {
    if (!o) return;
    for (auto& c : o->components())
        if (c->enabled && c->started()) f(*c);
}

GameObject* live(Scene& scene, std::uint64_t id) {
    GameObject* o = id ? scene.byId(id) : nullptr;
    return o && !o->destroyed() ? o : nullptr;
}

} // namespace

// Tests every active object with a hit area and keeps the highest rank. The starting tier of -1
// loses to any real hit, even one with a negative order.
GameObject* PointerDispatch::hit(const Scene& scene, Vec2 screen, Vec2 pixel) const {
    GameObject* best = nullptr;
    // Rank: canvas objects above world objects; then canvas sort order or
    // camera depth; then draw order; then creation (later on top).
    struct Rank {
        int tier, group, order;
        std::uint64_t id;
        bool operator>(const Rank& r) const {
            // The first field that differs decides: in the same tier, group 1 with order 0 beats
            // group 0 with order 9.
            if (tier != r.tier) return tier > r.tier;
            if (group != r.group) return group > r.group;
            if (order != r.order) return order > r.order;
            return id > r.id;
        }
    } bestRank{-1, 0, 0, 0};
    auto cams = projection::cameras(scene);
    for (auto& up : scene.objects()) {
        GameObject* o = up.get();
        if (!o->hitArea || o->destroyed() || !o->activeInHierarchy()) continue;
        const Rect& h = *o->hitArea;
        if (const Canvas* canvas = projection::canvasOf(*o)) {
            auto pl = projection::canvasPlacement(*o, *canvas, screen);
            Rect r{pl.position.x + h.x * pl.scale.x, pl.position.y + h.y * pl.scale.y, h.w * pl.scale.x,
                   h.h * pl.scale.y};
            Rank rank{1, canvas->sortOrder, o->order, o->id()};
            if (r.contains(pixel) && rank > bestRank) best = o, bestRank = rank;
            continue;
        }
        Vec3 wp = o->worldPosition();
        Vec3 ws = o->worldScale();
        Rect r{wp.x + h.x * ws.x, wp.y + h.y * ws.y, h.w * ws.x, h.h * ws.y};
        // A negative scale mirrors the rectangle; x 10 with width -4 becomes x 6 with width 4, the
        // same area.
        if (r.w < 0) r.x += r.w, r.w = -r.w;
        if (r.h < 0) r.y += r.h, r.h = -r.h;
        for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
            const Camera* cam = *it;
            // Passing over a camera that doesn't show the layer, or whose viewport misses the
            // pixel, lets one further down decide.
            if (!cam->showsLayer(o->layer) || !projection::viewportPixels(*cam, screen).contains(pixel))
                continue;
            Vec2 w = projection::screenToWorld(*cam, screen, pixel);
            Rank rank{0, cam->depth, o->order, o->id()};
            if (r.contains(w) && rank > bestRank) best = o, bestRank = rank;
            break; // the topmost camera over the pixel that shows the layer decides
        }
    }
    return best;
}

// Forgets all pointer state silently: no exit, release or end-drag call is made.
void PointerDispatch::reset() {
    hovered_ = pressed_ = dragTarget_ = 0;
    dragging_ = false;
}

void PointerDispatch::setHover(Scene& scene, std::uint64_t id) {
    if (id == hovered_) return;
    // The old object hears its exit before the new one hears its enter.
    each(live(scene, hovered_), [](Component& c) { c.onPointerExit(); });
    hovered_ = id;
    each(live(scene, hovered_), [](Component& c) { c.onPointerEnter(); });
}

void PointerDispatch::press(Scene& scene, Vec2 p) {
    GameObject* o = hit(scene, screen_, p);
    // Hover moves first, so an object gets its enter call before its press, even when a tap starts
    // and ends within one frame.
    setHover(scene, o ? o->id() : 0);
    pressed_ = o ? o->id() : 0;
    pressPosition_ = lastDragPosition_ = p;
    dragging_ = false;
    dragTarget_ = 0;
    each(o, [](Component& c) { c.onPress(); });
}

void PointerDispatch::release(Scene& scene, Vec2 p) {
    GameObject* pressed = live(scene, pressed_);
    // Found before onRelease runs, so whatever that hook moves or hides doesn't change whether
    // this counts as a click.
    GameObject* over = hit(scene, screen_, p);
    each(pressed, [](Component& c) { c.onRelease(); });
    // A click needs the release over the same object as the press; once a drag has begun, there is
    // none.
    if (pressed && pressed == over && !dragging_) each(pressed, [](Component& c) { c.onClick(); });
    if (dragging_) {
        DragEvent e{pressPosition_, p};
        each(live(scene, dragTarget_), [&](Component& c) {
            if (c.handlesDrag()) c.onEndDrag(e);
        });
    }
    pressed_ = dragTarget_ = 0;
    dragging_ = false;
}

void PointerDispatch::deliver(Scene& scene, const Input& input) {
    screen_ = input.screenSize();
    for (const Input::Event& e : input.frameEvents()) {
        if (e.kind == Input::Event::Kind::Down)
            press(scene, e.position);
        else if (e.kind == Input::Event::Kind::Up)
            release(scene, e.position);
    }
    Vec2 p = input.position();
    // A press already released in this frame's events has cleared pressed_, so it can't start a
    // drag here.
    if (input.button() && pressed_ && !dragging_ && (p - pressPosition_).length() >= dragThreshold) {
        // The nearest object from the pressed one upwards that handles drags gets it, so a press
        // on a child can drag its parent.
        for (GameObject* o = live(scene, pressed_); o; o = o->parent()) {
            bool takes = false;
            for (auto& c : o->components())
                takes = takes || (c->enabled && c->handlesDrag());
            if (takes) {
                dragTarget_ = o->id();
                dragging_ = true;
                break;
            }
        }
    }
    // A pointer held still sends no onDrag. The frame that starts a drag can also send its first
    // one, since the last position is still that of the press.
    if (dragging_ && input.button() && !(p == lastDragPosition_)) {
        lastDragPosition_ = p;
        DragEvent e{pressPosition_, p};
        each(live(scene, dragTarget_), [&](Component& c) {
            if (c.handlesDrag()) c.onDrag(e);
        });
    }
    // Without a pointer present, as after a finger lifts, the hover is cleared.
    if (input.pointerPresent()) {
        GameObject* o = hit(scene, screen_, p);
        setHover(scene, o ? o->id() : 0);
    } else {
        setHover(scene, 0);
    }
    each(live(scene, hovered_), [](Component& c) { c.onPointerOver(); });
}

} // namespace roadside
