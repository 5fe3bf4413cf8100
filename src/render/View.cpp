/*
 * Ties font, atlas texture, scene drawer and renderer together, from loading to the drawn frame.
 * Loading fills the CPU-side texture, initGl hands it to the renderer and releases its pixels, and
 * frame then builds draw lists and draws them. Errors travel as strings, empty meaning success.
 */
#include "render/View.h"

#include "platform/Log.h"
#include "platform/Scene.h"

namespace roadside::render {

std::string View::loadAssets(const std::string& fontPath, const std::string& atlasDir, Log& log) {
    if (auto e = font_.load(fontPath); !e.empty()) return e;
    return finishLoading(texture_.loadAtlas(atlasDir), log);
}

std::string View::loadAssets(const std::string& fontPath, const std::string& atlasDir, int width, int height,
                             float scale, Log& log) {
    if (auto e = font_.load(fontPath); !e.empty()) return e;
    return finishLoading(texture_.loadExternalAtlas(atlasDir, width, height, scale), log);
}

// A missing atlas is only logged and the texture is still built with the font, so loadAssets fails
// for the font alone.
std::string View::finishLoading(const std::string& atlasError, Log& log) {
    if (!atlasError.empty()) log.write("no sprite atlas: " + atlasError);
    texture_.build(font_);
    drawer_.setLog(&log);
    return "";
}

std::string View::initGl(const Renderer::ExternalUpload& external) {
    auto e = renderer_.init(texture_, external);
    texture_.releasePixels();
    return e;
}

// Everything is prepared in a local texture, and texture_ changes only once the upload has
// succeeded; an early return leaves it as it was.
std::string View::replaceAtlas(const std::string& atlasDir, int width, int height, float scale,
                               const Renderer::ExternalUpload& external) {
    FrameTexture next;
    if (auto e = next.loadExternalAtlas(atlasDir, width, height, scale); !e.empty()) return e;
    next.build(font_);
    if (auto e = renderer_.initTexture(next, external); !e.empty()) return e;
    next.releasePixels();
    texture_ = std::move(next);
    return "";
}

std::string View::remakeGl(const std::string& atlasDir) {
    FrameTexture next;
    if (auto e = next.loadAtlas(atlasDir); !e.empty()) return e;
    return remakeWith(next, {});
}

std::string View::remakeGl(const std::string& atlasDir, int width, int height, float scale,
                           const Renderer::ExternalUpload& external) {
    FrameTexture next;
    if (auto e = next.loadExternalAtlas(atlasDir, width, height, scale); !e.empty()) return e;
    return remakeWith(next, external);
}

// Unlike replaceAtlas, this takes over the new texture even when init fails, so the caller must
// check the returned error. forgetContext has to come before init.
std::string View::remakeWith(FrameTexture& next, const Renderer::ExternalUpload& external) {
    next.build(font_);
    renderer_.forgetContext();
    auto e = renderer_.init(next, external);
    next.releasePixels();
    texture_ = std::move(next);
    return e;
}

// A negative width means the whole window. With w 1000, width 600 and originX 200, the scenery
// spans all 1000 pixels and the column covers 200 to 800; with originX 0 no scenery is drawn.
void View::frame(const Scene& scene, int w, int h, int originX, int width) {
    int area = width < 0 ? w : width;
    drawer_.setSubpixelBits(renderer_.subpixelBits());
    const Vec2 column{static_cast<float>(area), static_cast<float>(h)};
    // A window wider than the column shows the world's scenery going on at
    // both sides, then the game's column over it.
    const bool sides = area < w && originX > 0;
    if (sides) {
        drawer_.buildSurround(scene, column, static_cast<float>(originX), static_cast<float>(w), surround_);
        renderer_.draw(surround_, w, h, 0, w);
    }
    drawer_.build(scene, column, list_);
    renderer_.draw(list_, w, h, originX, area, sides);
}

} // namespace roadside::render
