#pragma once
// The traffic of the running scene as the time away sees it: the spawner's
// interval bounds, the car templates' speed, fuel time and litres, the
// station's bonuses, its price and the dispenser upgrades.
#include "game/away/AwayRules.h"

#include <cstdint>

namespace roadside {

class generator;
class priceUp;

namespace away {

// Frames of play last this long: a spawn and a payment wait for the next one.
inline constexpr double kPlayFrame = 1.0 / 60.0;

// Seconds from a car's spawn to its payment, stepped frame by frame as the
// car's own step moves it; below 0 when it never reaches the pump.
double travelSeconds(float startX, float speedTransform, float speedBonus, float loadFuelTime,
                     float dispenserSaving);

// The mean of max(U, floor) for U uniform between a and b (either order).
double meanAtLeast(double a, double b, double floor);

// The station's traffic. `started` says whether the spawner has drawn its
// first interval already (a page shown again) or not yet (a start).
Traffic trafficOf(const generator& spawner, float spawnerX, const priceUp& station, float clockNow);

} // namespace away
} // namespace roadside
