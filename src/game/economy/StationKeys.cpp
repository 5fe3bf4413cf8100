/*
 * Parses the money text as a whole: "-250" gives -250, while "", "12x", "+5" and numbers beyond 64
 * bits give nothing.
 */
#include "game/economy/StationKeys.h"

#include <charconv>

namespace roadside::stationKeys {

std::optional<std::int64_t> parseMoney(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace roadside::stationKeys
