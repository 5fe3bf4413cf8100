#pragma once
// An OpenGL ES 2 context made through EGL on a connection of its own to the
// X server, before any window exists and on any thread: the GL driver loads,
// the shaders compile and the atlas uploads while the window opens. Then
// the context moves to the drawing thread and draws into the window.
//
// A context is current on one thread at a time: makeCurrent() takes it
// there without a window, release() lets go of it, bindWindow() takes it on
// the thread that draws. A second context on the same display can upload a
// texture and hand it over as an EGL image: the two share no objects, so
// neither waits on the other's texture lock.
#include <string>

namespace roadside::desktop {

class EglContext {
  public:
    EglContext() = default;
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;
    ~EglContext();

    // Call first in main, before any other thread talks to the X server.
    static void allowThreads();

    // Opens the X display and EGL on it (the driver loads); "" or why not.
    std::string open();
    // The context, on this one's display (opened if it is not) or on
    // `other`'s; "" or why there is none.
    std::string create();
    std::string createOn(const EglContext& other);
    // Current on this thread without a window: on a small offscreen surface
    // of the window's format when `offscreen` and the driver has one (so
    // draws can run before the window is there), else on none.
    std::string makeCurrent(bool offscreen);
    bool hasOffscreen() const { return offscreen_ != nullptr; }
    void release();
    // Makes a surface for the X window and the context current on it.
    std::string bindWindow(unsigned long xWindow);
    // Lets go of the window's surface (before the window goes).
    void unbindWindow();
    // Shows what was drawn; false when the context is lost (EGL_CONTEXT_LOST:
    // a GPU reset or a driver that gave up): nothing made in it is left.
    bool swap();
    // A new context for the same window, current here, after this one was
    // lost; every GL object must be made again in it. "" or why not.
    std::string remake();
    // Throws the context away as a GPU reset would (a test aid): the next
    // swap reports it lost.
    void lose();
    void setSwapInterval(int interval);

    // A 2D texture of this context (current here) as an EGL image, or
    // nullptr when the driver cannot.
    void* exportTexture(unsigned texture);
    // A texture of this context (current here) holding `image`, or 0 when
    // the driver cannot; the image is let go of either way.
    unsigned importTexture(void* image);

  private:
    void* x_ = nullptr; // Display*, when this context opened the display
    void *display_ = nullptr, *config_ = nullptr, *context_ = nullptr, *surface_ = nullptr;
    void* offscreen_ = nullptr;
    unsigned long window_ = 0; // the X window the surface draws into
    bool lost_ = false;
};

} // namespace roadside::desktop
