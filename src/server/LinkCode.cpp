/*
 * Draws link codes from libsodium's random generator and reduces typed ones to the bare eight
 * characters, without the dash.
 */
#include "server/LinkCode.h"

#include <sodium.h>

namespace roadside::server {

namespace {
constexpr std::size_t kChars = 8;
} // namespace

std::string newLinkCode() {
    std::string code;
    for (std::size_t i = 0; i < kChars; ++i) {
        if (i == kChars / 2) code += '-';
        // Uniform over the alphabet: randombytes_uniform has no modulo bias.
        code += kLinkCodeAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kLinkCodeAlphabet.size()))];
    }
    return code;
}

std::optional<std::string> readLinkCode(std::string_view typed) {
    // Limits the raw text, dashes and spaces included.
    if (typed.size() > 32) return std::nullopt;
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        // Raised before the lookup, as the alphabet has capitals only: "abcd-2345" becomes
        // "ABCD2345".
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (kLinkCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
        code += c;
    }
    if (code.size() != kChars) return std::nullopt;
    return code;
}

} // namespace roadside::server
