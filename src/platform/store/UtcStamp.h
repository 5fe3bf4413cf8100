#pragma once
// The moment, in UTC, as the stores name what they set aside:
// "20260101T120000Z" ("<file>.corrupt-<stamp>", "<prefix>-corrupt:<stamp>:<key>").
#include <ctime>
#include <string>

namespace roadside {

std::string utcStamp(std::time_t at = std::time(nullptr));

} // namespace roadside
