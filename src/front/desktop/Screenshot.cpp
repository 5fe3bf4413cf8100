/*
 * Copies the drawn frame out of the renderer and saves it as a PNG, with a JSON list of object
 * rectangles on request. The layout is built from the scene and drawer as they stand when it is
 * written, not from the Picture, which lends it only its height.
 */
#include "front/desktop/Screenshot.h"

#include "front/desktop/Startup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "render/Png.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace roadside::desktop {

Picture readPicture(DesktopGame& g) {
    Picture p;
    p.width = g.window.framebufferWidth();
    p.height = g.window.framebufferHeight();
    p.rgba = g.view.renderer().readPixels(p.width, p.height);
    return p;
}

std::string writeScreenshot(DesktopGame& g, const Picture& p, const std::string& pngPath,
                            const std::string& layoutPath) {
    // A failed PNG ends it here, so no layout is written without its picture.
    if (auto e = render::writePng(pngPath, p.width, p.height, p.rgba); !e.empty()) return e;
    if (layoutPath.empty()) return "";
    return writeLayout(layoutPath, g.engine->scene(), g.view.drawer(), g.window.contentX(), p.height);
}

std::string writeLayout(const std::string& path, const Scene& scene, const render::SceneDrawer& drawer,
                        int originX, int h) {
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& d : drawer.drawn()) {
        const GameObject* o = scene.byId(d.id);
        // An object drawn in the frame may have left the scene since; it gets no entry.
        if (!o) continue;
        // The drawer measures y from the bottom, the PNG from the top: with h 960, a box at y 100
        // and 40 high starts at 960 - 100 - 40 = 820.
        nlohmann::json entry = {{"path", o->path()},
                                {"rect",
                                 {d.pixels.x + static_cast<float>(originX),
                                  static_cast<float>(h) - d.pixels.y - d.pixels.h, d.pixels.w, d.pixels.h}}};
        if (auto* t = o->get<TextLabel>()) entry["text"] = t->text;
        // A text's line height as fitted and drawn, and its lines' box at
        // that height: what a reader checks a text's size by ("rect" holds
        // the glyphs and any sprite of the object).
        if (d.line > 0) {
            entry["line"] = d.line;
            entry["lineBox"] = {d.lineBox.x + static_cast<float>(originX),
                                static_cast<float>(h) - d.lineBox.y - d.lineBox.h, d.lineBox.w, d.lineBox.h};
        }
        if (auto* g = o->get<Graphic>()) entry["sprite"] = g->sprite;
        objects.push_back(std::move(entry));
    }
    std::ofstream out(path);
    out << nlohmann::json{{"objects", objects}}.dump(1) << "\n";
    // A failed open also leaves the stream in a failed state, so this one test covers it.
    return out ? "" : path + ": cannot write";
}

} // namespace roadside::desktop
