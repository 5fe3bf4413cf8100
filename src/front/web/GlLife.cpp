/*
 * Follows the loss and return of the WebGL context. started() records how the first setup went;
 * after that ready() says whether drawing can go on, and remakes the view's GL objects once
 * context and atlas image are there.
 */
#include "front/web/GlLife.h"

#include "front/web/Page.h"
#include "platform/Log.h"
#include "render/View.h"

namespace roadside::web {
namespace {

void uploadAtlas(const render::FrameTexture::Piece& p) {
    page::uploadAtlas(p.x, p.y, p.w, p.h);
}

} // namespace

GlLife::GlLife(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, render::View& view, const char* atlasDir)
    : context_(context), view_(view), atlasDir_(atlasDir) {}

bool GlLife::lost() const {
    return emscripten_is_webgl_context_lost(context_);
}

std::string GlLife::started(const std::string& error, float atlasScale) {
    atlasScale_ = atlasScale;
    // An error met while the context is lost is dropped.
    if (lost()) return "";
    up_ = error.empty();
    return error;
}

bool GlLife::ready(Log& log, std::string& error) {
    if (lost()) {
        // up_ is still true only on the first call after the loss, so this is logged once.
        if (up_) log.write("the WebGL context is lost: nothing draws until the browser gives it back");
        up_ = false;
        return false;
    }
    if (up_) return true;
    int w = 0, h = 0;
    float scale = 0;
    if (!page::atlasImage(w, h, scale)) {
        // A later call picks up the repainted image.
        page::repaintAtlas(atlasScale_);
        return false;
    }
    std::string e = view_.remakeGl(atlasDir_, w, h, scale, uploadAtlas);
    if (lost()) return false; // lost again while making them: once more when it is back
    if (!e.empty()) {
        error = e;
        return false;
    }
    atlasScale_ = scale;
    up_ = true;
    log.write("the WebGL context is back: everything in it made again");
    return true;
}

} // namespace roadside::web
