// "screen", an op of the page's test hook only: where an object is on the
// canvas, through the same mapping the renderer draws with and the pointer
// hits with, so a browser test can touch it like a player.
//   {"op":"screen","object":"PriceUI"} ->
//   {"ok":true,"pixel":[x,y] (origin bottom left),"css":[x,y] (top left)}
#include "front/headless/OpTable.h"
#include "front/headless/Session.h"
#include "front/headless/Target.h"
#include "platform/GameObject.h"
#include "platform/Projection.h"
#include "platform/ui/Camera.h"

#include <emscripten/html5.h>

namespace roadside::web {
namespace {

using headless::Reply;

// The object's position in screen pixels, or false when no camera shows it.
bool onScreen(const Scene& scene, const GameObject& o, Vec2 screen, Vec2& out) {
    if (const Canvas* canvas = projection::canvasOf(o)) {
        out = projection::canvasPlacement(o, *canvas, screen).position;
        return true;
    }
    auto cams = projection::cameras(scene);
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        const Camera& cam = **it;
        if (!cam.showsLayer(o.layer)) continue;
        Vec2 p = projection::worldToScreen(cam, screen, o.worldPosition());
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
    return roadside::headless::Reply::ok(
        {{"pixel", {p.x, p.y}}, {"css", {p.x / ratio, (screen.y - p.y) / ratio}}});
}
