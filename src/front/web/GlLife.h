#pragma once
// The game's WebGL context through losses. Browsers take a context away
// (the GPU is needed elsewhere, the page went to the background, the driver
// reset) and, since the page prevents the default (web/page.js), give it
// back empty. While it is lost nothing draws and the game plays on; once it
// is back every GL object is made again, the atlas from a new painting of
// its drawing commands at the scale the game drew with, so the next frame
// shows what the last one before the loss showed.
#include <emscripten/html5.h>

#include <string>

namespace roadside {
class Log;
}
namespace roadside::render {
class View;
}

namespace roadside::web {

class GlLife {
  public:
    GlLife(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, render::View& view, const char* atlasDir);

    // After the first set-up (View::initGl) gave `error` with an atlas at
    // `atlasScale`: "" when drawing can start, or can once the context is
    // back (it was lost meanwhile: a lost context fails every call, and
    // that is no fault of the game); else the error.
    std::string started(const std::string& error, float atlasScale);
    // At the start of each frame: whether the GL objects are there to draw
    // with. When the context is back it makes them again, once the page's
    // painting of the atlas is there. `error` says what failed in a context
    // that is not lost (the game cannot draw on).
    bool ready(Log& log, std::string& error);
    // The texture now holds an atlas painted at `scale` (the sharper one).
    void atlasChanged(float scale) { atlasScale_ = scale; }

  private:
    bool lost() const;

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    render::View& view_;
    const char* atlasDir_;
    float atlasScale_ = 0;
    bool up_ = false; // the objects are made in the context as it is now
};

} // namespace roadside::web
