#include "render/View.h"

#include "platform/Log.h"
#include "platform/Scene.h"

namespace roadside::render {

std::string View::loadAssets(const std::string& fontPath, const std::string& atlasDir, Log& log) {
    if (auto e = font_.load(fontPath); !e.empty()) return e;
    if (auto e = texture_.loadAtlas(atlasDir); !e.empty()) log.write("no sprite atlas: " + e);
    texture_.build(font_);
    drawer_.setLog(&log);
    return "";
}

std::string View::initGl() {
    auto e = renderer_.init(texture_);
    texture_.releasePixels();
    return e;
}

void View::frame(const Scene& scene, int w, int h, int originX, int width) {
    int area = width < 0 ? w : width;
    drawer_.build(scene, {static_cast<float>(area), static_cast<float>(h)}, list_);
    renderer_.draw(list_, w, h, originX, area);
}

} // namespace roadside::render
