#pragma once
// The rules of the time away, apart from the scene so they can be tested as
// a table: how much of an absence counts, and what the station earns in it.
//
// The station runs the time away by the rules of play with no one at the
// controls: cars come at the spawner's mean interval, each drives in,
// refuels and pays at the price the player left. Cars pay at fixed moments
// (first spawn, then one interval apart, each paying one drive-in and
// refuel later), so the count and the money come in closed form and an
// absence of any length costs the same.
#include <cstdint>
#include <optional>
#include <string>

namespace roadside::away {

// Shorter absences count nothing.
inline constexpr std::int64_t kThresholdSeconds = 60;
// The most that counts by default (a scene-set value of awayEarnings).
inline constexpr std::int64_t kDefaultCapSeconds = 8 * 60 * 60;

struct Absence {
    std::int64_t seconds = 0; // what counts: 0, or kThresholdSeconds..cap
    bool capped = false;      // the absence was longer than the cap
    bool damaged = false;     // the stored time is not whole seconds as text
};

// Whole seconds since 1970 as the game writes them: digits only.
std::optional<std::int64_t> parseSeconds(const std::string& text);

// The absence from the stored last-seen text (nothing: never written) to
// now. A clock set back, a first start and a damaged value count nothing;
// a clock far ahead counts the cap.
Absence absence(const std::optional<std::string>& lastSeen, std::int64_t now, std::int64_t cap);
// The same from a time already read.
Absence absence(std::int64_t lastSeen, std::int64_t now, std::int64_t cap);

// The traffic of the station as the player left it.
struct Traffic {
    double interval = 0;   // mean seconds from one spawn to the next, the frame's wait included
    double firstSpawn = 0; // seconds from the start of the absence to the first spawn
    double travel = -1;    // seconds from a spawn to its payment; below 0: cars never pay
    double pay = 0;        // one car's payment without the money bonus (mean over the car types)
};

struct Earnings {
    std::int64_t cars = 0;
    std::int64_t money = 0;
};

// What the station earns in `seconds`, cars paying double until
// `doubledFor` seconds have passed (a money bonus still running).
Earnings earn(const Traffic& traffic, double seconds, double doubledFor = 0);

// Cars that have paid by `seconds` after the start.
std::int64_t carsPaidBy(const Traffic& traffic, double seconds);

} // namespace roadside::away
