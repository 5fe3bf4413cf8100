#pragma once
// The text of a JSON value exactly as a client wrote it, so what is stored
// comes back byte for byte (a parsed number would come back reformatted:
// 1E2 as 100.0, integers over 64 bits as doubles).
#include <optional>
#include <string_view>

namespace roadside::server {

// The text of member `name` of the JSON object `object` (the last one when
// the name repeats, as the parser takes it); nullopt when there is none.
// `object` must already be known to be valid JSON.
std::optional<std::string_view> memberText(std::string_view object, std::string_view name);

} // namespace roadside::server
