/*
 * Edits one line of UTF-8 text while a request is open, then holds the answer until the frame loop
 * collects it. Initial, typed and replacement text all pass through type, so the same filter and
 * length limit apply. Submitting or cancelling parks the answer and its callback in finish;
 * deliver hands them over later.
 */
#include "platform/TextEntry.h"

#include <utility>

namespace roadside {

namespace {

std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes look like 10xxxxxx, so counting the others counts characters: "é" is two
    // bytes but adds 1.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The bytes of one UTF-8 sequence starting at `s[i]`.
std::size_t sequenceLength(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

void TextEntry::ask(Ask what, Done done) {
    if (open_) finish(std::nullopt);
    ask_ = std::move(what);
    text_.clear();
    open_ = true;
    done_ = std::move(done);
    // open_ must already be true here, or type would ignore the initial text.
    type(ask_.initial);
    if (onOpen) onOpen(ask_, text_);
}

void TextEntry::close() {
    if (!open_) return;
    open_ = false;
    done_ = nullptr;
    if (onClose) onClose();
}

void TextEntry::type(const std::string& utf8) {
    if (!open_) return;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = sequenceLength(utf8, i);
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::string one = utf8.substr(i, n);
        i += n;
        if (lead < 0x20 || lead == 0x7F) continue;
        if (ask_.upperCase && n == 1 && lead >= 'a' && lead <= 'z')
            one[0] = static_cast<char>(lead - 'a' + 'A');
        if (codePoints(text_) >= ask_.maxChars) break;
        text_ += one;
    }
}

void TextEntry::backspace() {
    if (!open_ || text_.empty()) return;
    std::size_t i = text_.size() - 1;
    // Steps back to the lead byte so a multi-byte character is erased whole.
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80)
        --i;
    text_.erase(i);
}

void TextEntry::replace(const std::string& utf8) {
    if (!open_) return;
    text_.clear();
    type(utf8);
}

void TextEntry::submit() {
    if (open_) finish(text_);
}

void TextEntry::cancel() {
    if (open_) finish(std::nullopt);
}

void TextEntry::finish(std::optional<std::string> answer) {
    open_ = false;
    answer_ = std::move(answer);
    answerDone_ = std::exchange(done_, nullptr);
    if (onClose) onClose();
}

void TextEntry::deliver() {
    if (!answer_) return;
    auto answer = std::move(*answer_);
    answer_.reset();
    // Both slots are emptied before the call, so the callback can ask again safely.
    auto done = std::exchange(answerDone_, nullptr);
    if (done) done(std::move(answer));
}

} // namespace roadside
