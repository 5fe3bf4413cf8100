#pragma once
// A line of text the player types, when the game asks for one (a name, a
// link code). The front end brings the keys: the desktop its typed
// characters, the web page an input of its own over the canvas (so a phone
// shows its keyboard), headless the protocol. The answer reaches the game
// at the start of a frame; asking again cancels what was open.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace roadside {

class TextEntry {
  public:
    struct Ask {
        std::string initial;
        std::size_t maxChars = 32; // characters (code points), not bytes
        bool upperCase = false;    // letters typed small are taken as capitals
    };
    using Done = std::function<void(std::optional<std::string>)>;

    // Game side.
    void ask(Ask what, Done done);
    void close(); // as a cancel, without an answer
    bool open() const { return open_; }
    const std::string& text() const { return text_; }
    const Ask& asked() const { return ask_; }

    // Front-end side. Control characters are dropped, and what passes the
    // length is cut.
    void type(const std::string& utf8);
    void backspace();
    void replace(const std::string& utf8);
    void submit();
    void cancel();
    // The web page shows and hides its input here.
    std::function<void(const Ask&, const std::string& text)> onOpen;
    std::function<void()> onClose;

    // Frame loop side: hands over an answer that came since the last frame.
    void deliver();

  private:
    void finish(std::optional<std::string> answer);

    Ask ask_;
    std::string text_;
    bool open_ = false;
    Done done_;
    std::optional<std::optional<std::string>> answer_;
    Done answerDone_;
};

} // namespace roadside
