// "screen", an op of the page's test hook only: where a touch lands on an
// object (the middle of its hit area), through the mapping the renderer
// draws with and the pointer hits with, so a browser test can touch it as a
// player would.
//   {"op":"screen","object":"PriceUI"} ->
//   {"ok":true,"pixel":[x,y] (the game's column, origin bottom left),
//    "css":[x,y] (viewport, origin top left)}
#include "front/web/Page.h"
#include "platform/GameObject.h"
#include "platform/PlayColumn.h"
#include "platform/Projection.h"
#include "protocol/OpTable.h"
#include "protocol/Session.h"
#include "protocol/Target.h"

#include <emscripten/html5.h>

ROADSIDE_PROTOCOL_OP(screen, session, request) {
    roadside::protocol::Target t;
    if (auto e = roadside::protocol::requireTarget(session.scene(), request, t); !e.empty())
        return roadside::protocol::Reply::error(e);
    const roadside::Vec2 screen = session.engine().input().screenSize();
    const auto aim = roadside::projection::touchPoint(session.scene(), *t.object, screen);
    if (!aim) return roadside::protocol::Reply::error("no camera shows '" + t.object->path() + "'");
    const double ratio = emscripten_get_device_pixel_ratio();
    double left = 0, top = 0;
    roadside::web::page::canvasOrigin(left, top);
    // The game's screen is its column of the canvas.
    int canvasW = 0, canvasH = 0;
    emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
    const double columnX = roadside::playColumn(canvasW, canvasH).x;
    return roadside::protocol::Reply::ok(
        {{"pixel", {aim->x, aim->y}},
         {"css", {left + (columnX + aim->x) / ratio, top + (screen.y - aim->y) / ratio}}});
}
