#pragma once
// gzip for the site's files, and the Accept-Encoding tests that ask for it
// or for another coding.
#include <optional>
#include <string>
#include <string_view>

namespace roadside::server {

// The gzip stream of `data` (best compression); nullopt if zlib fails.
std::optional<std::string> gzip(std::string_view data);

// True when an Accept-Encoding header value accepts `coding` (named, or
// `*`, with a weight above 0); codings compare without case.
bool acceptsCoding(std::string_view acceptEncoding, std::string_view coding);
inline bool acceptsGzip(std::string_view acceptEncoding) {
    return acceptsCoding(acceptEncoding, "gzip");
}

} // namespace roadside::server
