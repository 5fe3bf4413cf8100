#pragma once
// String equality without a library call for short texts. A settled frame
// compares label texts and sprite names (mostly under 16 bytes) by the
// dozen, and a call of memcmp for each cost more than the rest of the
// compare: two overlapping word loads a side decide up to 16 bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace roadside {

inline bool sameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8 && n <= 16) {
        std::uint64_t p0, q0, p1, q1;
        std::memcpy(&p0, p, 8);
        std::memcpy(&q0, q, 8);
        std::memcpy(&p1, p + n - 8, 8);
        std::memcpy(&q1, q + n - 8, 8);
        return p0 == q0 && p1 == q1;
    }
    if (n >= 4 && n < 8) {
        std::uint32_t p0, q0, p1, q1;
        std::memcpy(&p0, p, 4);
        std::memcpy(&q0, q, 4);
        std::memcpy(&p1, p + n - 4, 4);
        std::memcpy(&q1, q + n - 4, 4);
        return p0 == q0 && p1 == q1;
    }
    if (n < 4) {
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != q[i]) return false;
        return true;
    }
    return std::memcmp(p, q, n) == 0;
}

} // namespace roadside
