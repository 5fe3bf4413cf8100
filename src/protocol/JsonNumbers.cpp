/*
 * Turns floats into JSON numbers by printing the shortest decimal that gives the same float and
 * parsing it as a double.
 */
#include "protocol/JsonNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace roadside::protocol {

nlohmann::json floatJson(float v) {
    // JSON has no infinity or NaN, so these become null.
    if (!std::isfinite(v)) return nullptr;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
    *res.ptr = 0;
    return std::strtod(buf, nullptr);
}

nlohmann::json vecJson(Vec3 v) {
    return {floatJson(v.x), floatJson(v.y), floatJson(v.z)};
}

nlohmann::json colorJson(Color c) {
    return {floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)};
}

void tidyFloats(nlohmann::json& j) {
    if (j.is_number_float()) {
        j = floatJson(static_cast<float>(j.get<double>()));
    } else if (j.is_structured()) {
        for (auto& e : j)
            tidyFloats(e);
    }
}

} // namespace roadside::protocol
