/*
 * Opens a GLFW window, passes its mouse and keyboard events to Input and TextEntry, and shows
 * frames through GLFW's own context or an adopted EglContext. open() comes first, since it stores
 * the Input and the settings that create() and updateSize() read. The callbacks run from poll(),
 * find their Window through GLFW's user pointer and convert cursor positions with the sizes
 * updateSize() last stored. Whether egl_ is set decides how swap(), remakeContext() and
 * loseContext() work.
 */
#include "front/desktop/Window.h"

#include "platform/Input.h"
#include "platform/PlayColumn.h"
#include "platform/TextEntry.h"

#define GLFW_INCLUDE_ES2
#include <GLFW/glfw3.h>

#include <stb_image.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

// From glfw3native.h, which wants the Xrandr headers for calls not used here.
extern "C" unsigned long glfwGetX11Window(GLFWwindow* window);

namespace roadside::desktop {
namespace {

std::string glfwMessage() {
    const char* what = nullptr;
    glfwGetError(&what);
    return what ? what : "unknown reason";
}

Window* self(GLFWwindow* w) {
    return static_cast<Window*>(glfwGetWindowUserPointer(w));
}

} // namespace

// The EGL context lets go of the X11 window while that window still exists. glfwUp_ keeps a Window
// whose open() never ran, or failed in glfwInit(), from terminating GLFW.
Window::~Window() {
    if (egl_) egl_->unbindWindow();
    if (window_) glfwDestroyWindow(window_);
    egl_.reset();
    if (glfwUp_) glfwTerminate();
}

std::string Window::open(const std::string& title, int width, int height, bool visible, Input& input,
                         bool glContext) {
    input_ = &input;
    title_ = title;
    width_ = width;
    height_ = height;
    visible_ = visible;
    if (!glfwInit())
        return "cannot open a window: " + glfwMessage() +
               "\n(is there a display? set DISPLAY, or run under xvfb-run; for no window use --headless)";
    glfwUp_ = true;
    return create(glContext);
}

std::string Window::create(bool glContext) {
    // Hints outlast the window they were set for, and makeContext() comes through here again with
    // another client API, so each window starts from the defaults.
    glfwDefaultWindowHints();
    if (glContext) {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    } else {
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    }
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible_ ? GLFW_TRUE : GLFW_FALSE);
    // On a scaled monitor the window may open larger than width_ by height_, so sizes are read
    // back in updateSize() rather than assumed.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    window_ = glfwCreateWindow(width_, height_, title_.c_str(), nullptr, nullptr);
    if (!window_)
        return glContext ? "cannot create an OpenGL ES 2 window: " + glfwMessage()
                         : "cannot create a window: " + glfwMessage();
    if (glContext) {
        glfwMakeContextCurrent(window_);
        // Needs a current context, hence after glfwMakeContextCurrent(); with 1, a swap waits for
        // the display's refresh.
        glfwSwapInterval(1);
    }
    // Belongs to the GLFW window, not to this object: a window made again needs the pointer and
    // all the callbacks set anew.
    glfwSetWindowUserPointer(window_, this);
    glfwSetCursorPosCallback(window_, &Window::onCursor);
    glfwSetMouseButtonCallback(window_, &Window::onButton);
    glfwSetKeyCallback(window_, &Window::onKey);
    glfwSetCharCallback(window_, &Window::onChar);
    updateSize();
    return "";
}

std::string Window::adopt(std::unique_ptr<EglContext> context) {
    // On failure egl_ stays as it was, and the context passed in is destroyed on return.
    if (auto e = context->bindWindow(glfwGetX11Window(window_)); !e.empty()) return e;
    context->setSwapInterval(1);
    egl_ = std::move(context);
    return "";
}

// The new window has the size given to open(), and is not fullscreen even if the old one was. On
// failure window_ stays null, which the destructor allows for.
std::string Window::makeContext() {
    glfwDestroyWindow(window_);
    window_ = nullptr;
    return create(true);
}

bool Window::shouldClose() const {
    return glfwWindowShouldClose(window_);
}

bool Window::hidden() const {
    return visible_ &&
           (glfwGetWindowAttrib(window_, GLFW_ICONIFIED) || !glfwGetWindowAttrib(window_, GLFW_VISIBLE));
}

void Window::updateSize() {
    glfwGetFramebufferSize(window_, &fbw_, &fbh_);
    glfwGetWindowSize(window_, &winw_, &winh_);
    // toPixels() divides by the window size, so it never falls below 1.
    if (winw_ <= 0) winw_ = 1;
    if (winh_ <= 0) winh_ = 1;
    const PlayColumn column = playColumn(fbw_, fbh_);
    contentW_ = column.width;
    contentX_ = column.x;
    // Input's screen is the column, not the whole framebuffer. When either side is 0, as it can be
    // for a minimised window, Input keeps its last size.
    if (contentW_ > 0 && fbh_ > 0)
        input_->setScreenSize({static_cast<float>(contentW_), static_cast<float>(fbh_)});
}

void Window::poll() {
    glfwPollEvents();
    updateSize();
}

bool Window::swap() {
    if (egl_) return egl_->swap();
    glfwSwapBuffers(window_);
    return true;
}

std::string Window::remakeContext() {
    if (egl_) return egl_->remake();
    return makeContext();
}

bool Window::loseContext() {
    if (!egl_) return false;
    egl_->lose();
    return true;
}

double Window::time() const {
    return glfwGetTime();
}

void Window::sleepUntil(double t) const {
    double wait = t - time();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

Window::PixelPos Window::toPixels(double x, double y) const {
    // Cursor positions are in screen coordinates from the top left.
    double sx = static_cast<double>(fbw_) / winw_, sy = static_cast<double>(fbh_) / winh_;
    // For example, an 800x600 window with a 1600x1200 framebuffer and contentX_ 400 has scale 2:
    // the cursor at (300, 100) becomes x = 600 - 400 = 200 and y = 1200 - 200 = 1000. Left of the
    // column x is negative.
    return {static_cast<float>(x * sx) - static_cast<float>(contentX_), static_cast<float>(fbh_ - y * sy)};
}

void Window::onCursor(GLFWwindow* w, double x, double y) {
    Window* me = self(w);
    auto p = me->toPixels(x, y);
    me->input_->queueMove({p.x, p.y});
}

// The mouse stands in for a finger, which has no hover: the pointer is over
// the game only while the button is down (Input::pointerPresent), so enter,
// over and exit happen between the press and the release.
void Window::onButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    Window* me = self(w);
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    auto p = me->toPixels(x, y);
    if (action == GLFW_PRESS) {
        // The world beside the column is scenery: it takes no presses.
        me->pressBeside_ = p.x < 0 || p.x >= static_cast<float>(me->contentW_);
        if (me->pressBeside_) return;
        me->input_->queueDown({p.x, p.y});
        me->input_->setTouchCount(1);
    } else if (action == GLFW_RELEASE) {
        // The flag from the press decides, not where the button comes up: a press in the column
        // still gets its release when the cursor has left it, so the game's touch ends.
        if (std::exchange(me->pressBeside_, false)) return;
        me->input_->queueUp({p.x, p.y});
        me->input_->setTouchCount(0);
    }
}

void Window::onKey(GLFWwindow* w, int key, int, int action, int) {
    TextEntry* text = self(w)->text;
    // Backspace also acts on key repeat, so holding it keeps erasing; Enter and Escape act on the
    // first press only. F11 falls through and works while typing.
    if (text && text->open() && action != GLFW_RELEASE) {
        if (key == GLFW_KEY_BACKSPACE) text->backspace();
        if (action != GLFW_PRESS) return;
        if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) text->submit();
        if (key == GLFW_KEY_ESCAPE) text->cancel();
    }
    if (action != GLFW_PRESS) return;
    if (key == GLFW_KEY_F11) self(w)->toggleFullscreen();
}

void Window::onChar(GLFWwindow* w, unsigned int c) {
    TextEntry* text = self(w)->text;
    // 0x10FFFF is the last Unicode code point.
    if (!text || !text->open() || c > 0x10FFFF) return;
    // The code point as UTF-8.
    std::string utf8;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9, for example: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
        // The longer forms add one such six-bit byte each.
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    text->type(utf8);
}

bool Window::setIcon(const std::string& pngPath) {
    GLFWimage image;
    int n = 0;
    // The 4 asks for RGBA whatever the file holds, as GLFW icons require.
    image.pixels = stbi_load(pngPath.c_str(), &image.width, &image.height, &n, 4);
    if (!image.pixels) return false;
    glfwSetWindowIcon(window_, 1, &image);
    // GLFW has copied the pixels by now.
    stbi_image_free(image.pixels);
    return true;
}

void Window::toggleFullscreen() {
    if (GLFWmonitor* m = glfwGetWindowMonitor(window_)) {
        (void)m;
        glfwSetWindowMonitor(window_, nullptr, savedX_, savedY_, savedW_, savedH_, GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return;
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    // Position and size are saved before the switch, because afterwards GLFW would report the
    // fullscreen ones; the branch above restores them.
    glfwGetWindowPos(window_, &savedX_, &savedY_);
    glfwGetWindowSize(window_, &savedW_, &savedH_);
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

} // namespace roadside::desktop
