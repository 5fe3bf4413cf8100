#pragma once
// Touch and mouse of the page, fed to the game's Input. Wiring that counts
// a tap exactly once: html5.h touch callbacks that return true (so the
// browser makes no mouse events of the touch) plus html5.h mouse callbacks
// for desktop browsers, and nothing from GLFW. The first finger down is the
// primary pointer until it lifts; every finger counts in the touch count.
//
// The canvas fills the viewport from its top-left corner, so the events'
// client coordinates are canvas coordinates in CSS pixels; they reach the
// game in canvas pixels with the origin at the bottom left.
#include "platform/Input.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace roadside::web {

class PageInput {
  public:
    // Registers the callbacks on the canvas (selector) and the window.
    PageInput(Input& input, const char* canvas);
    ~PageInput();
    PageInput(const PageInput&) = delete;
    PageInput& operator=(const PageInput&) = delete;

    // The canvas's CSS height and the device pixel ratio of this frame.
    void setGeometry(double cssHeight, double pixelRatio) {
        cssHeight_ = cssHeight;
        ratio_ = pixelRatio;
    }

    void touch(int type, const EmscriptenTouchEvent& e);
    void mouse(int type, const EmscriptenMouseEvent& e);

  private:
    Vec2 toPixels(long clientX, long clientY) const;

    Input& input_;
    const char* canvas_;
    double cssHeight_ = 0;
    double ratio_ = 1;
    long primary_ = -1;
    bool primaryDown_ = false;
    bool mouseDown_ = false;
};

} // namespace roadside::web
