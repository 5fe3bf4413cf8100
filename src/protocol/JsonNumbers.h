#pragma once
// Floats in replies: the game keeps 32-bit floats, and widening 0.1f to
// double prints 0.10000000149011612. These give the shortest decimal that
// reads back as the same float, so replies are exact and readable.
#include "platform/Math.h"

#include <nlohmann/json.hpp>

namespace roadside::protocol {

nlohmann::json floatJson(float v);
nlohmann::json vecJson(Vec3 v);
nlohmann::json colorJson(Color c);
// Rewrites every floating-point number inside `j` as floatJson would.
void tidyFloats(nlohmann::json& j);

} // namespace roadside::protocol
