#pragma once
// BLAKE2b digests in hex: token hashes and the site's entity tags.
#include <cstddef>
#include <string>
#include <string_view>

namespace roadside::server {

// The digest of `data` in `bytes` bytes (16 to 64), as 2 * bytes hex digits.
std::string hexDigest(std::string_view data, std::size_t bytes);

} // namespace roadside::server
