/*
 * Checks a proposed player name by walking it one code point at a time. The loop decodes a
 * character, refuses it if it is hidden or a control, notes whether a visible one has been seen,
 * and counts it; the first problem found decides the message.
 */
#include "server/PlayerName.h"

#include <cstdint>

namespace roadside::server {

namespace {

// Counted in code points, so a name may take up to 128 bytes. The message in checkPlayerName
// spells the number out and must change with it.
constexpr std::size_t kMaxChars = 32;

// Decodes one UTF-8 sequence at `i`; returns false on a malformed, overlong
// or surrogate sequence.
bool decode(std::string_view s, std::size_t& i, std::uint32_t& cp) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The lead byte gives the length: 0xC3 starts two bytes, and C3 A9 becomes (3 << 6) | 0x29 =
    // 0xE9. A stray continuation byte gives 0.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Smallest code point that needs each length; C0 80 decodes to 0, below 0x80, and is refused
    // as overlong.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    return true;
}

bool invisible(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || // C0, DEL, C1 controls
           cp == 0xAD ||                              // soft hyphen
           (cp >= 0x200B && cp <= 0x200F) ||          // zero-width, direction marks
           (cp >= 0x2028 && cp <= 0x202E) ||          // line/paragraph separators, embeddings
           (cp >= 0x2060 && cp <= 0x206F) ||          // word joiner, isolates
           cp == 0xFEFF ||                            // byte-order mark
           (cp >= 0xFFF0 && cp <= 0xFFFF) ||          // specials, non-characters
           (cp >= 0xE0000 && cp <= 0xE007F);          // tags
}

bool blank(std::uint32_t cp) {
    return cp == ' ' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A);
}

} // namespace

std::string checkPlayerName(std::string_view name) {
    std::size_t chars = 0;
    bool visible = false;
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t cp = 0;
        if (!decode(name, i, cp)) return "name is not valid UTF-8";
        if (invisible(cp)) return "name has a control or invisible character";
        if (!blank(cp)) visible = true;
        if (++chars > kMaxChars) return "name is longer than 32 characters";
    }
    // Reached by an empty name and by one made of blanks alone.
    if (!visible) return "name is empty";
    return {};
}

} // namespace roadside::server
