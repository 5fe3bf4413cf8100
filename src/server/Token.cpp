/*
 * Creates, hashes, compares and parses the bearer tokens of players, using libsodium. initTokens()
 * must succeed before the others are used; bearerToken() accepts just the shape that newToken()
 * produces.
 */
#include "server/Token.h"

#include "server/Digest.h"

#include <sodium.h>

#include <array>
#include <cctype>

namespace roadside::server {

namespace {
constexpr std::size_t kTokenBytes = 32;
// 256 bits at 6 bits a character need 42.67, rounded up to 43.
constexpr std::size_t kTokenChars = 43; // base64url of 32 bytes, unpadded
} // namespace

bool initTokens() {
    // sodium_init returns 1 when already initialised, so repeated calls succeed too.
    return sodium_init() >= 0;
}

std::string newToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // The length macro counts the closing NUL, which ends the string built below.
    std::array<char, sodium_base64_ENCODED_LEN(kTokenBytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)> text{};
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bytes.data(), bytes.size());
    return std::string(text.data());
}

std::string hashToken(std::string_view token) {
    return hexDigest(token, 32);
}

bool sameHash(std::string_view a, std::string_view b) {
    // Sizes must match first, because sodium_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string bearerToken(std::string_view authorization) {
    constexpr std::string_view scheme = "Bearer ";
    if (authorization.size() != scheme.size() + kTokenChars) return {};
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(authorization[i])) !=
            std::tolower(static_cast<unsigned char>(scheme[i])))
            return {};
    std::string_view token = authorization.substr(scheme.size());
    for (char c : token) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return {};
    }
    return std::string(token);
}

} // namespace roadside::server
