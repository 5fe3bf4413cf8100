#pragma once
// The welcome-back texts: "While you were away (2 h 14 min): +12.3k, 340 cars",
// the money in the money counter's form.
#include <cstdint>
#include <string>

namespace roadside::away {

// "2 h 14 min", "2 h", "14 min" (whole minutes, truncated).
std::string durationText(std::int64_t seconds);
std::string summaryText(std::int64_t seconds, std::int64_t money, std::int64_t cars);
// The same in two lines, as the summary shows it: the line breaks after the colon.
std::string summaryLines(std::int64_t seconds, std::int64_t money, std::int64_t cars);
// The line under it when the absence was longer than the cap.
std::string capText(std::int64_t capSeconds);

} // namespace roadside::away
