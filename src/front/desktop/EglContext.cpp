/*
 * Brings up an OpenGL ES 2 context in steps: open the X display and pick a config, create the
 * context, make it current with or without a window, swap, and start over after a loss. Steps that
 * can fail return a message, empty on success, and what they made stays in the members for the
 * destructor to free. A second context can borrow the first one's display and config, and textures
 * cross between the two as EGL images. Only the context that opened the display terminates it, so
 * it must outlive the borrowers.
 */
#include "front/desktop/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace roadside::desktop {
namespace {

// eglGetError also resets the code, so this has to run before any further EGL call on the thread.
std::string eglMessage(const char* what) {
    char code[32];
    std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
    return what + std::string(code);
}

template <class F> F proc(const char* name) {
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

// Whether a space-separated extension list names `name`. (Stubs for any
// name come back from eglGetProcAddress, so the lists decide.)
bool lists(const char* extensions, std::string_view name) {
    std::string_view all = extensions ? extensions : "";
    // Only whole words count: "EGL_KHR_image" is found inside "EGL_KHR_image_base", but the "_"
    // after it rejects that hit and the search goes on one character later.
    for (std::size_t at = all.find(name); at != std::string_view::npos; at = all.find(name, at + 1)) {
        std::size_t end = at + name.size();
        if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' ')) return true;
    }
    return false;
}

} // namespace

void EglContext::allowThreads() {
    XInitThreads();
}

EglContext::~EglContext() {
    if (display_) {
        unbindWindow();
        if (offscreen_) eglDestroySurface(display_, offscreen_);
        if (context_) eglDestroyContext(display_, context_);
        // x_ is set only in the context that opened the display. A borrower skips this, since
        // eglTerminate would end the display for the others too.
        if (x_) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglTerminate(display_);
            eglReleaseThread();
        }
    }
    // Last, because EGL works over this X connection until it is terminated.
    if (x_) XCloseDisplay(static_cast<Display*>(x_));
}

std::string EglContext::open() {
    auto* x = XOpenDisplay(nullptr);
    if (!x) return "no X display";
    x_ = x;
    EGLDisplay display = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(x));
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return eglMessage("no EGL display");
    // Stored only once initialised, so the destructor never terminates a display that failed to
    // start.
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return eglMessage("no OpenGL ES through EGL");

    // The window has the screen's default visual (it is made without a GL
    // context), so the config must draw to that visual.
    // clang-format off
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    // clang-format on
    EGLint count = 0;
    // With no array to fill, this call only counts the matches, which sizes the vector below.
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count == 0)
        return eglMessage("no EGL config for OpenGL ES 2 windows");
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglChooseConfig(display, wanted, configs.data(), count, &count);
    auto visual = static_cast<EGLint>(XVisualIDFromVisual(DefaultVisual(x, DefaultScreen(x))));
    // The first match stands in when no config reports the default visual.
    config_ = configs[0];
    for (int i = 0; i < count; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(display, configs[static_cast<std::size_t>(i)], EGL_NATIVE_VISUAL_ID, &id) &&
            id == visual) {
            config_ = configs[static_cast<std::size_t>(i)];
            break;
        }
    }
    return "";
}

std::string EglContext::create() {
    if (!display_)
        if (auto e = open(); !e.empty()) return e;
    // Where the driver offers it, a GPU reset loses the context, and the
    // next swap says so (EGL_CONTEXT_LOST), instead of leaving it broken.
    if (lists(eglQueryString(display_, EGL_EXTENSIONS), "EGL_EXT_create_context_robustness")) {
        const EGLint robust[] = {EGL_CONTEXT_CLIENT_VERSION, 2,
                                 EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY_EXT,
                                 EGL_LOSE_CONTEXT_ON_RESET_EXT, EGL_NONE};
        context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, robust);
        // A driver may list the extension and still refuse these attributes; then the plain
        // context below is tried.
        if (context_ != EGL_NO_CONTEXT) return "";
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, attributes);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        return eglMessage("cannot create an OpenGL ES 2 context");
    }
    return "";
}

// Takes over the display and config but not x_, so ownership stays with `other`. The context
// itself is made with no share context, which keeps its GL objects separate.
std::string EglContext::createOn(const EglContext& other) {
    if (!other.display_) return "no EGL display";
    display_ = other.display_;
    config_ = other.config_;
    return create();
}

std::string EglContext::makeCurrent(bool offscreen) {
    // Made once and kept for later calls. The config was chosen for windows only, so a pbuffer may
    // be refused; the context is then made current with no surface, which works only if the driver
    // allows it.
    if (offscreen && !offscreen_) {
        const EGLint size[] = {EGL_WIDTH, 4, EGL_HEIGHT, 4, EGL_NONE};
        offscreen_ = eglCreatePbufferSurface(display_, config_, size);
        if (offscreen_ == EGL_NO_SURFACE) offscreen_ = nullptr;
    }
    EGLSurface s = offscreen && offscreen_ ? offscreen_ : EGL_NO_SURFACE;
    if (!eglMakeCurrent(display_, s, s, context_))
        return eglMessage("cannot use an OpenGL ES 2 context without a window");
    return "";
}

void EglContext::release() {
    if (display_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::string EglContext::bindWindow(unsigned long xWindow) {
    // Remembered before anything can fail, because remake() binds the same window again.
    window_ = xWindow;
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
    // EGL puts off destroying a surface that is still current, so it is released first and is
    // really gone before the window closes.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display_, surface_);
    surface_ = nullptr;
}

// False means a lost context and nothing else: with no window surface, or after another swap
// error, it returns true. Once lost, it stays false without calling EGL until remake() clears the
// flag.
bool EglContext::swap() {
    if (lost_) return false;
    if (!surface_ || eglSwapBuffers(display_, surface_)) return true;
    lost_ = eglGetError() == EGL_CONTEXT_LOST;
    return !lost_;
}

// Everything tied to the old context goes first, then the same steps as at the start run on the
// display and config already held. The offscreen surface is not made again here; makeCurrent()
// does that on demand.
std::string EglContext::remake() {
    unbindWindow();
    if (offscreen_) eglDestroySurface(display_, offscreen_);
    offscreen_ = nullptr;
    if (context_) eglDestroyContext(display_, context_);
    context_ = nullptr;
    lost_ = false;
    if (auto e = create(); !e.empty()) return e;
    if (auto e = bindWindow(window_); !e.empty()) return e;
    setSwapInterval(1);
    return "";
}

void EglContext::lose() {
    if (!display_ || !context_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The window surface is left in place; remake() destroys it through unbindWindow().
    context_ = nullptr;
    lost_ = true;
}

void EglContext::setSwapInterval(int interval) {
    // The interval applies to the surface current on the calling thread, so there is nothing to
    // set before a window is bound.
    if (surface_) eglSwapInterval(display_, interval);
}

void* EglContext::exportTexture(unsigned texture) {
    // The extension list is asked first, since a non-null function pointer does not prove support.
    if (!lists(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_gl_texture_2D_image")) return nullptr;
    auto createImage = proc<PFNEGLCREATEIMAGEKHRPROC>("eglCreateImageKHR");
    if (!createImage) return nullptr;
    const EGLint attributes[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_NONE};
    EGLImageKHR image =
        createImage(display_, context_, EGL_GL_TEXTURE_2D_KHR,
                    reinterpret_cast<EGLClientBuffer>(static_cast<std::uintptr_t>(texture)), attributes);
    return image == EGL_NO_IMAGE_KHR ? nullptr : image;
}

unsigned EglContext::importTexture(void* image) {
    auto destroyImage = proc<PFNEGLDESTROYIMAGEKHRPROC>("eglDestroyImageKHR");
    auto target = proc<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>("glEGLImageTargetTexture2DOES");
    GLuint texture = 0;
    const char* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (target && lists(glExtensions, "GL_OES_EGL_image")) {
        // Errors left by earlier calls are cleared, so the check after the import sees only its
        // own.
        while (glGetError() != GL_NO_ERROR) {
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        target(GL_TEXTURE_2D, image);
        if (glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &texture);
            texture = 0;
        }
    }
    // Runs on failure too, so the caller must not use the image again. A texture made from it
    // keeps its contents, as it holds its own reference to the storage.
    if (destroyImage) destroyImage(display_, image);
    return texture;
}

} // namespace roadside::desktop
