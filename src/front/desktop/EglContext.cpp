#include "front/desktop/EglContext.h"

#include <EGL/egl.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <vector>

namespace roadside::desktop {
namespace {

std::string eglMessage(const char* what) {
    char code[32];
    std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
    return what + std::string(code);
}

} // namespace

void EglContext::allowThreads() {
    XInitThreads();
}

EglContext::~EglContext() {
    if (display_) {
        unbindWindow();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display_, context_);
        eglTerminate(display_);
        eglReleaseThread();
    }
    if (x_) XCloseDisplay(static_cast<Display*>(x_));
}

std::string EglContext::create() {
    auto* x = XOpenDisplay(nullptr);
    if (!x) return "no X display";
    x_ = x;
    EGLDisplay display = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(x));
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return eglMessage("no EGL display");
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return eglMessage("no OpenGL ES through EGL");

    // The window has the screen's default visual (it is made without a GL
    // context), so the config must draw to that visual.
    // clang-format off
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    // clang-format on
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count == 0)
        return eglMessage("no EGL config for OpenGL ES 2 windows");
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglChooseConfig(display, wanted, configs.data(), count, &count);
    auto visual = static_cast<EGLint>(XVisualIDFromVisual(DefaultVisual(x, DefaultScreen(x))));
    config_ = configs[0];
    for (int i = 0; i < count; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(display, configs[static_cast<std::size_t>(i)], EGL_NATIVE_VISUAL_ID, &id) &&
            id == visual) {
            config_ = configs[static_cast<std::size_t>(i)];
            break;
        }
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display, config_, EGL_NO_CONTEXT, attributes);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        return eglMessage("cannot create an OpenGL ES 2 context");
    }
    // Current without a surface until the window is there.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
        return eglMessage("cannot use an OpenGL ES 2 context without a window");
    return "";
}

void EglContext::release() {
    if (display_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::string EglContext::bindWindow(unsigned long xWindow) {
    surface_ = eglCreateWindowSurface(display_, config_, static_cast<EGLNativeWindowType>(xWindow), nullptr);
    if (surface_ == EGL_NO_SURFACE) {
        surface_ = nullptr;
        return eglMessage("cannot draw into the window");
    }
    if (!eglMakeCurrent(display_, surface_, surface_, context_))
        return eglMessage("cannot draw into the window");
    return "";
}

void EglContext::unbindWindow() {
    if (!surface_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display_, surface_);
    surface_ = nullptr;
}

void EglContext::swap() {
    if (surface_) eglSwapBuffers(display_, surface_);
}

void EglContext::setSwapInterval(int interval) {
    if (surface_) eglSwapInterval(display_, interval);
}

} // namespace roadside::desktop
