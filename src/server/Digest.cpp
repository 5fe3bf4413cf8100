/*
 * Hashes data without a key through libsodium and returns lower-case hex; 16 bytes give 32 digits.
 */
#include "server/Digest.h"

#include <sodium.h>

#include <array>

namespace roadside::server {

std::string hexDigest(std::string_view data, std::size_t bytes) {
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), bytes, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    // The extra char holds the terminating zero that sodium_bin2hex writes.
    std::array<char, 2 * crypto_generichash_BYTES_MAX + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), bytes);
    return std::string(hex.data());
}

} // namespace roadside::server
