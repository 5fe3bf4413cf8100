/*
 * Breaks the time down in UTC, so the local time zone never shifts the stamp.
 */
#include "platform/store/UtcStamp.h"

namespace roadside {

std::string utcStamp(std::time_t at) {
    std::tm t{};
    gmtime_r(&at, &t);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &t);
    return text;
}

} // namespace roadside
