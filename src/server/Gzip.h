#pragma once
// gzip for the site's files, and the Accept-Encoding test that asks for it.
#include <optional>
#include <string>
#include <string_view>

namespace roadside::server {

// The gzip stream of `data` (best compression); nullopt if zlib fails.
std::optional<std::string> gzip(std::string_view data);

// True when an Accept-Encoding header value accepts gzip (named, or `*`,
// with a weight above 0).
bool acceptsGzip(std::string_view acceptEncoding);

} // namespace roadside::server
