#pragma once
// An OpenGL ES 2 context made through EGL on a connection of its own to the
// X server, before any window exists and on any thread: the GL driver loads,
// the shaders compile and the atlas uploads while the window opens. Then
// the context moves to the drawing thread and draws into the window.
//
// One thread at a time: create() leaves the context current on the calling
// thread, release() lets go of it there, bindWindow() takes it on the
// thread that draws.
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

    // Returns "" or why there is no context (no display, no EGL, no ES 2).
    std::string create();
    void release();
    // Makes a surface for the X window and the context current on it.
    std::string bindWindow(unsigned long xWindow);
    // Lets go of the window's surface (before the window goes).
    void unbindWindow();
    void swap();
    void setSwapInterval(int interval);

  private:
    void* x_ = nullptr; // Display*
    void *display_ = nullptr, *config_ = nullptr, *context_ = nullptr, *surface_ = nullptr;
};

} // namespace roadside::desktop
