/*
 * Converts between world units and screen pixels for cameras, and places objects that sit on a
 * canvas. The camera functions all start from viewportPixels and the camera's halfHeight, so
 * screenToWorld undoes worldToScreen while the viewport and the extents are positive. touchPoint
 * joins the two halves: an object under a canvas goes through canvasPlacement, any other through
 * the cameras. Nothing is kept between calls.
 */
#include "platform/Projection.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace roadside::projection {

Rect viewportPixels(const Camera& cam, Vec2 screen) {
    Rect px{cam.viewport.x * screen.x, cam.viewport.y * screen.y, cam.viewport.w * screen.x,
            cam.viewport.h * screen.y};
    // A camera with a set size keeps that shape: on an 800x600 screen with a full viewport, 16x9
    // gives min(600, 9 * 800 / 16) = 450 pixels of height. y stays put, so the spare space is
    // above. The max keeps the height from going negative when the viewport starts above the
    // screen's top.
    if (cam.width > 0 && cam.height > 0)
        px.h = std::max(0.0f, std::min(screen.y - px.y, cam.height * px.w / cam.width));
    return px;
}

namespace {
// Where the camera looks: its object's position plus its offset.
Vec3 viewCentre(const Camera& cam) {
    Vec3 c = cam.gameObject().worldPosition();
    return {c.x + cam.offset.x, c.y + cam.offset.y, c.z};
}
} // namespace

Vec2 halfExtents(const Camera& cam, Vec2 screen) {
    Rect px = viewportPixels(cam, screen);
    // The aspect comes from the fitted rectangle, not the raw viewport, so units stay square after
    // the height was cut.
    float aspect = px.h > 0 ? px.w / px.h : 1.0f;
    float half = cam.halfHeight(aspect);
    return {half * aspect, half};
}

Vec2 worldToScreen(const Camera& cam, Vec2 screen, Vec3 world) {
    Rect px = viewportPixels(cam, screen);
    Vec2 half = halfExtents(cam, screen);
    Vec3 c = viewCentre(cam);
    // u runs from 0 at the left edge to 1 at the right and is not clamped, so points out of view
    // land outside the viewport. With centre 0 and half width 8, world x 4 gives 12 / 16 = 0.75,
    // pixel 600 of 800.
    float u = half.x > 0 ? (world.x - c.x + half.x) / (2 * half.x) : 0.5f;
    float v = half.y > 0 ? (world.y - c.y + half.y) / (2 * half.y) : 0.5f;
    return {px.x + u * px.w, px.y + v * px.h};
}

Vec2 screenToWorld(const Camera& cam, Vec2 screen, Vec2 pixel) {
    Rect px = viewportPixels(cam, screen);
    Vec2 half = halfExtents(cam, screen);
    Vec3 c = viewCentre(cam);
    float u = px.w > 0 ? (pixel.x - px.x) / px.w : 0.5f;
    float v = px.h > 0 ? (pixel.y - px.y) / px.h : 0.5f;
    return {c.x - half.x + u * 2 * half.x, c.y - half.y + v * 2 * half.y};
}

float pixelsPerUnit(const Camera& cam, Vec2 screen) {
    Rect px = viewportPixels(cam, screen);
    float half = cam.halfHeight(px.h > 0 ? px.w / px.h : 1.0f);
    // Measured along the height: 450 pixels over a half height of 4.5 make 50 pixels per unit.
    return half > 0 ? px.h / (2 * half) : 1.0f;
}

float canvasScale(const Canvas& canvas, Vec2 screen) {
    float sx = canvas.referenceSize.x > 0 ? screen.x / canvas.referenceSize.x : 1.0f;
    float sy = canvas.referenceSize.y > 0 ? screen.y / canvas.referenceSize.y : 1.0f;
    // The smaller ratio lets the whole reference area fit: 1280x720 on a 640x720 screen gives
    // min(0.5, 1) = 0.5.
    return std::min(sx, sy);
}

const Canvas* canvasOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* c = p->get<Canvas>()) return c;
    return nullptr;
}

Placement canvasPlacement(const GameObject& o, const Canvas& canvas, Vec2 screen) {
    const GameObject* canvasObject = &canvas.gameObject();
    float k = canvasScale(canvas, screen);
    // Walk up to the canvas, collecting local offsets from the top down.
    std::vector<const GameObject*> chain;
    // The canvas object is left out, so its own position and scale have no effect; asked about
    // itself, it stays at the screen's centre.
    for (const GameObject* p = &o; p && p != canvasObject; p = p->parent())
        chain.push_back(p);
    Vec2 pos{screen.x * 0.5f, screen.y * 0.5f};
    Vec2 scale{k, k};
    if (!chain.empty()) {
        const GameObject* top = chain.back();
        pos = {top->anchor.x * screen.x, top->anchor.y * screen.y};
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject* p = *it;
        // The offset uses the scale gathered above this object; its own scale counts only for what
        // is below. With scale 0.5 and a start at 400, local x 100 gives 450; if that object is
        // scaled by 2, a child at 10 lands at 460.
        pos = pos + Vec2{p->localPosition.x * scale.x, p->localPosition.y * scale.y};
        scale = {scale.x * p->localScale.x, scale.y * p->localScale.y};
    }
    return {pos, scale};
}

std::vector<const Camera*> cameras(const Scene& scene) {
    std::vector<const Camera*> out;
    for (auto& o : scene.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (auto* c = o->get<Camera>(); c && c->enabled) out.push_back(c);
    }
    // Stable, so cameras of equal depth keep their objects' order in the scene.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

std::optional<Vec2> touchPoint(const Scene& scene, const GameObject& o, Vec2 screen) {
    const Vec2 aim =
        o.hitArea ? Vec2{o.hitArea->x + o.hitArea->w / 2, o.hitArea->y + o.hitArea->h / 2} : Vec2{};
    if (const Canvas* canvas = canvasOf(o)) {
        auto placed = canvasPlacement(o, *canvas, screen);
        return Vec2{placed.position.x + aim.x * placed.scale.x, placed.position.y + aim.y * placed.scale.y};
    }
    const Vec3 scale = o.worldScale();
    Vec3 world = o.worldPosition();
    world.x += aim.x * scale.x;
    world.y += aim.y * scale.y;
    auto cams = cameras(scene);
    // Goes backwards to ask the camera drawn last, and so on top, first. A point outside its
    // viewport may still show in a lower one.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        const Camera& cam = **it;
        if (!cam.showsLayer(o.layer)) continue;
        Vec2 p = worldToScreen(cam, screen, world);
        if (viewportPixels(cam, screen).contains(p)) return p;
    }
    return std::nullopt;
}

} // namespace roadside::projection
