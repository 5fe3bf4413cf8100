/*
 * Finds a member's value by scanning the object's text and returns a view into that text, so the
 * caller must keep the text alive. The skip functions move a shared index past one element each
 * and check no syntax, relying on input already known to be valid.
 */
#include "server/JsonText.h"

#include <nlohmann/json.hpp>

namespace roadside::server {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skipSpace(std::string_view s, std::size_t& i) {
    while (i < s.size() && isSpace(s[i]))
        ++i;
}

// Past the string starting at s[i] (a '"').
void skipString(std::string_view s, std::size_t& i) {
    // A backslash takes the next character with it, so an escaped quote does not end the string.
    for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
    ++i;
}

// Past the value starting at s[i].
void skipValue(std::string_view s, std::size_t& i) {
    if (s[i] == '"') return skipString(s, i);
    if (s[i] == '{' || s[i] == '[') {
        // Counts both kinds of bracket together, enough for valid JSON: [{"a":1}] goes 1, 2, 1, 0.
        // Strings are skipped whole, so brackets inside them do not count.
        int depth = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '"') {
                skipString(s, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) {
                ++i;
                return;
            }
            ++i;
        }
        return;
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && !isSpace(s[i]))
        ++i;
}

} // namespace

std::optional<std::string_view> memberText(std::string_view object, std::string_view name) {
    std::optional<std::string_view> found;
    std::size_t i = 0;
    skipSpace(object, i);
    if (i >= object.size() || object[i] != '{') return std::nullopt;
    ++i;
    for (;;) {
        skipSpace(object, i);
        if (i >= object.size() || object[i] != '"') return found;
        const std::size_t keyStart = i;
        skipString(object, i);
        // The name may be written with escapes: compare it decoded.
        auto key = nlohmann::json::parse(object.substr(keyStart, i - keyStart), nullptr, false);
        skipSpace(object, i);
        if (i >= object.size() || object[i] != ':') return std::nullopt;
        ++i;
        skipSpace(object, i);
        if (i >= object.size()) return std::nullopt;
        const std::size_t valueStart = i;
        skipValue(object, i);
        // Overwrites and goes on instead of returning, so {"a":1,"a":2} gives 2.
        if (key.is_string() && key.get_ref<const std::string&>() == name)
            found = object.substr(valueStart, i - valueStart);
        skipSpace(object, i);
        if (i >= object.size() || object[i] != ',') return found;
        ++i;
    }
}

} // namespace roadside::server
