#pragma once
// The GL half of the desktop game's start, on threads of its own so that it
// runs while the window opens: EGL opens (the driver loads), the atlas
// uploads in a second context and comes over as an EGL image, while the
// context that will draw builds the shader program and draws once
// offscreen (the driver compiles its shaders). By the time the result is
// ready that context is current on no thread, ready to move into the window;
// the atlas pixels are still there, should the window need a context of
// its own after all.
#include "front/desktop/EglContext.h"

#include <functional>
#include <future>
#include <string>

namespace roadside::render {
class View;
}

namespace roadside::desktop {

struct GlStart {
    std::string assets;  // the font cannot load: the game cannot run
    std::string context; // no EGL context: the window makes one through GLFW
    std::string gl;      // the shaders or the texture failed
    // When each step ended, in the clock's milliseconds.
    double contextAt = 0, assetsAt = 0, glAt = 0;
};

// `loadAssets` (font and atlas into the view) runs on a thread of its own
// from the start. `context`, `view` and the functions must outlive the future.
std::future<GlStart> startGl(EglContext& context, render::View& view, std::function<std::string()> loadAssets,
                             std::function<double()> clock);

} // namespace roadside::desktop
