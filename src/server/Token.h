#pragma once
// Bearer tokens: 256 random bits, given to the player once and kept only as
// a hash. The hash is the lookup key; the stored hash is then compared with
// the presented one in constant time.
#include <string>
#include <string_view>

namespace roadside::server {

// Initialises libsodium; false when it cannot (no entropy source).
bool initTokens();

// A new token: 32 random bytes as 43 characters of unpadded base64url.
std::string newToken();

// The hash kept in the database: BLAKE2b-256 of the token, in hex.
std::string hashToken(std::string_view token);

// Constant-time equality of two hashes.
bool sameHash(std::string_view a, std::string_view b);

// The token of an `Authorization: Bearer TOKEN` header; "" when the header
// is missing or is not a well-formed bearer token.
std::string bearerToken(std::string_view authorization);

} // namespace roadside::server
