#include "front/web/PageInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <utility>

namespace roadside::web {

namespace {

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    static_cast<PageInput*>(self)->touch(type, *e);
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    static_cast<PageInput*>(self)->mouse(type, *e);
    // A press on the canvas must not select or drag anything of the page.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

// Registers the callbacks for `self`, or removes them (null). Moves and the
// release go to the window: a drag that leaves the canvas still ends.
void wire(const char* canvas, PageInput* self) {
    const em_touch_callback_func touch = self ? onTouch : nullptr;
    const em_mouse_callback_func mouse = self ? onMouse : nullptr;
    emscripten_set_touchstart_callback(canvas, self, EM_FALSE, touch);
    emscripten_set_touchmove_callback(canvas, self, EM_FALSE, touch);
    emscripten_set_touchend_callback(canvas, self, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(canvas, self, EM_FALSE, touch);
    emscripten_set_mousedown_callback(canvas, self, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, mouse);
}

} // namespace

PageInput::PageInput(Input& input, const char* canvas) : input_(input), canvas_(canvas) {
    wire(canvas_, this);
}

PageInput::~PageInput() {
    wire(canvas_, nullptr);
}

Vec2 PageInput::toPixels(long clientX, long clientY) const {
    return {static_cast<float>((static_cast<double>(clientX) - cssLeft_) * ratio_ - column_.x),
            static_cast<float>((cssHeight_ - (static_cast<double>(clientY) - cssTop_)) * ratio_)};
}

void PageInput::touch(int type, const EmscriptenTouchEvent& e) {
    const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    const auto besideAt = [this](long id) { return std::find(beside_.begin(), beside_.end(), id); };
    int active = 0;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        Vec2 p = toPixels(t.clientX, t.clientY);
        if (t.isChanged && type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A new finger: an identifier left over from a lost end is dropped.
            if (auto it = besideAt(t.identifier); it != beside_.end()) beside_.erase(it);
            if (beside(p)) beside_.push_back(t.identifier);
        }
        if (auto it = besideAt(t.identifier); it != beside_.end()) {
            if (ending && t.isChanged) beside_.erase(it);
            continue;
        }
        if (!(ending && t.isChanged)) ++active;
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !primaryDown_) {
            primary_ = t.identifier;
            primaryDown_ = true;
            input_.queueMove(p);
            input_.queueDown(p);
        } else if (primaryDown_ && t.identifier == primary_) {
            if (ending) {
                primaryDown_ = false;
                input_.queueUp(p);
            } else {
                input_.queueMove(p);
            }
        }
    }
    input_.setTouchCount(active);
    input_.setPointerPresent(active > 0);
}

// A mouse is a finger: it has no hover. The game sees the pointer only
// while the button is down (Input::pointerPresent), so enter, over and exit
// happen between the press and the release, as with a touch.
void PageInput::mouse(int type, const EmscriptenMouseEvent& e) {
    Vec2 p = toPixels(e.clientX, e.clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e.button != 0 || mouseDown_) return;
        mouseDown_ = true;
        mouseBeside_ = beside(p);
        if (mouseBeside_) return;
        input_.queueMove(p);
        input_.queueDown(p);
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e.button != 0 || !mouseDown_) return;
        mouseDown_ = false;
        if (std::exchange(mouseBeside_, false)) return;
        input_.queueUp(p);
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (primaryDown_) return; // a finger is the pointer
        input_.queueMove(p);
        break;
    }
}

} // namespace roadside::web
