// "screen", an op of the page's test hook only: where a touch lands on an
// object (the middle of its hit area), through the mapping the renderer
// draws with and the pointer hits with, so a browser test can touch it as a
// player would.
//   {"op":"screen","object":"PriceUI"} ->
//   {"ok":true,"pixel":[x,y] (canvas, origin bottom left),
//    "css":[x,y] (viewport, origin top left)}
#include "front/headless/OpTable.h"
#include "front/headless/Session.h"
#include "front/headless/Target.h"
#include "front/web/Page.h"
#include "platform/GameObject.h"
#include "platform/Projection.h"
#include "platform/ui/Camera.h"

#include <emscripten/html5.h>

namespace roadside::web {
namespace {

using headless::Reply;

// The middle of the object's hit area (its position when it has none), in
// local units.
Vec2 aimLocal(const GameObject& o) {
    if (!o.hitArea) return {0, 0};
    return {o.hitArea->x + o.hitArea->w / 2, o.hitArea->y + o.hitArea->h / 2};
}

// Where a touch lands on the object, in screen pixels, or false when no
// camera shows it.
bool onScreen(const Scene& scene, const GameObject& o, Vec2 screen, Vec2& out) {
    const Vec2 aim = aimLocal(o);
    if (const Canvas* canvas = projection::canvasOf(o)) {
        auto placed = projection::canvasPlacement(o, *canvas, screen);
        out = {placed.position.x + aim.x * placed.scale.x, placed.position.y + aim.y * placed.scale.y};
        return true;
    }
    const Vec3 scale = o.worldScale();
    Vec3 world = o.worldPosition();
    world.x += aim.x * scale.x;
    world.y += aim.y * scale.y;
    auto cams = projection::cameras(scene);
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        const Camera& cam = **it;
        if (!cam.showsLayer(o.layer)) continue;
        Vec2 p = projection::worldToScreen(cam, screen, world);
        Rect v = projection::viewportPixels(cam, screen);
        if (p.x >= v.x && p.x <= v.x + v.w && p.y >= v.y && p.y <= v.y + v.h) {
            out = p;
            return true;
        }
    }
    return false;
}

} // namespace
} // namespace roadside::web

ROADSIDE_PROTOCOL_OP(screen, session, request) {
    roadside::headless::Target t;
    if (auto e = roadside::headless::requireTarget(session.scene(), request, t); !e.empty())
        return roadside::headless::Reply::error(e);
    const roadside::Vec2 screen = session.engine().input().screenSize();
    roadside::Vec2 p;
    if (!roadside::web::onScreen(session.scene(), *t.object, screen, p))
        return roadside::headless::Reply::error("no camera shows '" + t.object->path() + "'");
    const double ratio = emscripten_get_device_pixel_ratio();
    double left = 0, top = 0;
    roadside::web::page::canvasOrigin(left, top);
    return roadside::headless::Reply::ok(
        {{"pixel", {p.x, p.y}}, {"css", {left + p.x / ratio, top + (screen.y - p.y) / ratio}}});
}
