#pragma once
// Touch and mouse of the page, fed to the game's Input. Wiring that counts
// a tap exactly once: html5.h touch callbacks that return true (so the
// browser makes no mouse events of the touch) plus html5.h mouse callbacks
// for desktop browsers, and nothing from GLFW. The first finger down is the
// primary pointer until it lifts; every finger counts in the touch count.
//
// Events come in the viewport's CSS pixels; they reach the game in canvas
// pixels with the origin at the canvas's bottom left.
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

    // Where the canvas is (CSS pixels of the viewport) and the device pixel
    // ratio, this frame.
    void setGeometry(double cssLeft, double cssTop, double cssHeight, double pixelRatio) {
        cssLeft_ = cssLeft;
        cssTop_ = cssTop;
        cssHeight_ = cssHeight;
        ratio_ = pixelRatio;
    }

    void touch(int type, const EmscriptenTouchEvent& e);
    void mouse(int type, const EmscriptenMouseEvent& e);

  private:
    Vec2 toPixels(long clientX, long clientY) const;

    Input& input_;
    const char* canvas_;
    double cssLeft_ = 0, cssTop_ = 0, cssHeight_ = 0;
    double ratio_ = 1;
    long primary_ = -1;
    bool primaryDown_ = false;
    bool mouseDown_ = false;
};

} // namespace roadside::web
