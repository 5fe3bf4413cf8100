/*
 * The to_chars overloads end in toChars, which formats with snprintf into scratch buffers and has
 * put copy the text into the caller's range; the from_chars ones end in fromChars, which runs
 * strtof or strtod on a copy of the input. Inside, a precision of -1 means none was given and
 * starts the search for the shortest text.
 */
#pragma once
// Floating-point std::to_chars and std::from_chars for the libc++ of
// Debian's Emscripten (3.1.6, libc++ 13), which has only the integer ones.
// Force-included into every file of the web build (cmake/Web.cmake), so
// code written for a complete C++17 library builds unchanged. Same results
// as the standard's: shortest text that reads back as the same value (the
// plain and the format-only forms), or printf's at a given precision.
#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace roadside_compat {

template <class T> T parseAs(const char* s, char** end) {
    // A float is rounded straight from the text; going through a double could round twice and land
    // on its neighbour.
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(s, end);
    else
        return std::strtod(s, end);
}

// Writes no terminating zero. Text that does not fit, or a negative n from a failed format, gives
// value_too_large and leaves the range untouched.
inline std::to_chars_result put(char* first, char* last, const char* text, int n) {
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(n));
    return {first + n, std::errc{}};
}

// Shortest text in one printf style ('f' or 'e') that reads back as v.
template <class T> int shortest(char* out, std::size_t size, T v, char style) {
    char fmt[8] = {'%', '.', '*', style, 0};
    // The smallest double has 1074 decimals in full, so fixed style needs this many tries.
    const int most = style == 'f' ? 1100 : 40;
    int n = 0;
    // The first match is the shortest: 0.25 gives "0", then "0.2", then "0.25", which reads back
    // equal, so 4 is returned.
    for (int p = 0; p <= most; ++p) {
        n = std::snprintf(out, size, fmt, p, static_cast<double>(v));
        if (n < 0 || static_cast<std::size_t>(n) >= size) return -1;
        if (parseAs<T>(out, nullptr) == v) return n;
    }
    return n;
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T v, std::chars_format fmt, int precision) {
    static thread_local char a[1200], b[1200];
    int n = -1;
    const char* text = a;
    // Infinity minus infinity is nan, which never equals itself; a finite v compares 0 with 0. A
    // nan in the search would match no text.
    if (v != v || v - v != v - v) { // nan or infinity: printf's words
        n = std::snprintf(a, sizeof a, "%f", static_cast<double>(v));
    } else if (precision >= 0) {
        const char style = fmt == std::chars_format::fixed        ? 'f'
                           : fmt == std::chars_format::scientific ? 'e'
                                                                  : 'g';
        char f[8] = {'%', '.', '*', style, 0};
        n = std::snprintf(a, sizeof a, f, precision, static_cast<double>(v));
    } else if (fmt == std::chars_format::fixed) {
        n = shortest(a, sizeof a, v, 'f');
    } else if (fmt == std::chars_format::scientific) {
        n = shortest(a, sizeof a, v, 'e');
    } else {
        int nf = shortest(a, sizeof a, v, 'f');
        int ne = shortest(b, sizeof b, v, 'e');
        // A tie goes to fixed: 10000 stays "10000" against "1e+04", while 100000 becomes "1e+05".
        n = nf;
        if (ne >= 0 && (nf < 0 || ne < nf)) {
            n = ne;
            text = b;
        }
    }
    return put(first, last, text, n);
}

template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    // strtod would skip leading spaces and accept a plus sign, which from_chars must refuse.
    if (first == last || !(*first == '-' || *first == '.' || (*first >= '0' && *first <= '9') ||
                           *first == 'i' || *first == 'I' || *first == 'n' || *first == 'N'))
        return {first, std::errc::invalid_argument};
    if (*first == '-' && (last - first < 2 || first[1] == '+' || first[1] == '-' || first[1] == ' '))
        return {first, std::errc::invalid_argument};
    // strtod needs a terminating zero, which the caller's range may lack.
    std::string text(first, last);
    char* end = nullptr;
    // strtod does not clear errno, so an older ERANGE would look like this call's.
    errno = 0;
    T v = parseAs<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Carries the stop position back to the caller's range: for "12px" the offset is 2, at the p.
    // A range error reports it too, but leaves value unchanged.
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc{}};
}

} // namespace roadside_compat

namespace std {

inline to_chars_result to_chars(char* first, char* last, float v) {
    return roadside_compat::toChars(first, last, v, chars_format::general, -1);
}
inline to_chars_result to_chars(char* first, char* last, double v) {
    return roadside_compat::toChars(first, last, v, chars_format::general, -1);
}
inline to_chars_result to_chars(char* first, char* last, float v, chars_format fmt) {
    return roadside_compat::toChars(first, last, v, fmt, -1);
}
inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt) {
    return roadside_compat::toChars(first, last, v, fmt, -1);
}
// A negative precision becomes 6, as in printf; passed on, it would select the shortest form.
inline to_chars_result to_chars(char* first, char* last, float v, chars_format fmt, int precision) {
    return roadside_compat::toChars(first, last, v, fmt, precision < 0 ? 6 : precision);
}
inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt, int precision) {
    return roadside_compat::toChars(first, last, v, fmt, precision < 0 ? 6 : precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& v,
                                    chars_format = chars_format::general) {
    return roadside_compat::fromChars(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v,
                                    chars_format = chars_format::general) {
    return roadside_compat::fromChars(first, last, v);
}

} // namespace std

#endif
