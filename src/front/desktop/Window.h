#pragma once
// The GLFW window with an OpenGL ES 2 context. Mouse button 0 is the
// primary pointer; positions reach Input in framebuffer pixels with the
// origin at the bottom left, so HiDPI screens hit what they draw. F11
// toggles fullscreen. The GL context is GLFW's own, or an EglContext made
// beforehand (see EglContext.h) that the window adopts.
#include "front/desktop/EglContext.h"

#include <memory>
#include <string>

struct GLFWwindow;

namespace roadside {
class Input;
class TextEntry;
} // namespace roadside

namespace roadside::desktop {

class Window {
  public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Returns "" or a message saying why no window could open. Without
    // `glContext` the window has none until adopt() or makeContext().
    std::string open(const std::string& title, int width, int height, bool visible, Input& input,
                     bool glContext = true);
    // Draws through `context` from now on, current on the calling thread.
    std::string adopt(std::unique_ptr<EglContext> context);
    // Opens the window again, with a context of GLFW's making.
    std::string makeContext();
    bool shouldClose() const;
    // Minimised, or hidden after it opened shown: nothing it draws is seen.
    // A window opened hidden (for a screenshot) does not count.
    bool hidden() const;
    // Polls events into the input queue and sets the screen size.
    void poll();
    // Shows the frame; false when the GL context is lost (EGL says so on a
    // GPU reset; GLFW's own context never tells).
    bool swap();
    // After a lost context: a new one, current here and empty. "" or why not.
    std::string remakeContext();
    // Throws the EGL context away as a GPU reset would (a test aid, see
    // --lose-context-at); false with GLFW's own context.
    bool loseContext();
    int framebufferWidth() const { return fbw_; }
    int framebufferHeight() const { return fbh_; }
    // The game's column in the framebuffer (platform/PlayColumn.h).
    int contentX() const { return contentX_; }
    int contentWidth() const { return contentW_; }
    void toggleFullscreen();
    // Sets the window's icon from a PNG; false when it cannot be read.
    bool setIcon(const std::string& pngPath);
    // Seconds on GLFW's steady clock.
    double time() const;
    // Typed characters, Enter, Backspace and Escape go here while the game
    // asks for text.
    TextEntry* text = nullptr;
    // Sleeps until time() reaches `t`; returns at once when it has.
    void sleepUntil(double t) const;

  private:
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onButton(GLFWwindow* w, int button, int action, int mods);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    void updateSize();
    struct PixelPos {
        float x, y;
    };
    PixelPos toPixels(double x, double y) const;

    std::string create(bool glContext);

    GLFWwindow* window_ = nullptr;
    std::unique_ptr<EglContext> egl_;
    std::string title_;
    int width_ = 0, height_ = 0;
    bool visible_ = true;
    Input* input_ = nullptr;
    int fbw_ = 0, fbh_ = 0, winw_ = 1, winh_ = 1;
    int contentX_ = 0, contentW_ = 0;
    // A press that began beside the game's column: neither it nor its
    // release reaches the game.
    bool pressBeside_ = false;
    int savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;
    bool glfwUp_ = false;
};

} // namespace roadside::desktop
