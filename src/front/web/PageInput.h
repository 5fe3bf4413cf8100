#pragma once
// Touch and mouse of the page, fed to the game's Input. Wiring that counts
// a tap exactly once: html5.h touch callbacks that return true (so the
// browser makes no mouse events of the touch) plus html5.h mouse callbacks
// for desktop browsers, and nothing from GLFW. The first finger down is the
// primary pointer until it lifts; every finger counts in the touch count.
//
// Events come in the viewport's CSS pixels; they reach the game in pixels
// of the game's column (platform/PlayColumn.h) with the origin at its
// bottom left. The scenery beside the column takes no input: a finger or a
// press that starts there reaches nothing, nor does its release.
#include "platform/Input.h"
#include "platform/PlayColumn.h"

#include <vector>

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

    // Where the canvas is (CSS pixels of the viewport), the device pixel
    // ratio and the game's column in the canvas (its pixels), this frame.
    void setGeometry(double cssLeft, double cssTop, double cssHeight, double pixelRatio, PlayColumn column) {
        cssLeft_ = cssLeft;
        cssTop_ = cssTop;
        cssHeight_ = cssHeight;
        ratio_ = pixelRatio;
        column_ = column;
    }

    void touch(int type, const EmscriptenTouchEvent& e);
    void mouse(int type, const EmscriptenMouseEvent& e);

  private:
    Vec2 toPixels(long clientX, long clientY) const;
    bool beside(Vec2 p) const { return p.x < 0 || p.x >= static_cast<float>(column_.width); }

    Input& input_;
    const char* canvas_;
    double cssLeft_ = 0, cssTop_ = 0, cssHeight_ = 0;
    double ratio_ = 1;
    PlayColumn column_;
    long primary_ = -1;
    bool primaryDown_ = false;
    bool mouseDown_ = false;
    // A press of the mouse that began beside the column.
    bool mouseBeside_ = false;
    // Fingers that went down beside the column: the game never sees them.
    std::vector<long> beside_;
};

} // namespace roadside::web
