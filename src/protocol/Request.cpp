/*
 * Turns the JSON fields of one request into checked C++ values. Each reader tests presence first,
 * then type, then range where there is one, and writes to out only after all tests pass, so a
 * caller's default survives an error.
 */
#include "protocol/Request.h"

#include <cmath>
#include <limits>

namespace roadside::protocol {

std::string Request::integer(const char* key, long long& out, long long min, long long max) const {
    auto range = [&] {
        return std::string("'") + key + "' must be an integer in " + std::to_string(min) + ".." +
               std::to_string(max);
    };
    if (!has(key)) return std::string("'") + key + "' is missing";
    const nlohmann::json& v = body_[key];
    if (!v.is_number_integer()) return range();
    // The unsigned value is tested before conversion: 18446744073709551615 read as long long would
    // wrap to -1 and could pass a range that includes -1.
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return range();
    }
    long long n = v.get<long long>();
    if (n < min || n > max) return range();
    out = n;
    return "";
}

std::string Request::number(const char* key, float& out) const {
    if (!has(key)) return std::string("'") + key + "' is missing";
    const nlohmann::json& v = body_[key];
    if (!v.is_number()) return std::string("'") + key + "' must be a number";
    auto f = v.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but exceeds the largest float,
    // about 3.4e38.
    if (!std::isfinite(f) || std::fabs(f) > std::numeric_limits<float>::max())
        return std::string("'") + key + "' must be a finite number";
    out = static_cast<float>(f);
    return "";
}

std::string Request::text(const char* key, std::string& out) const {
    if (!has(key)) return std::string("'") + key + "' is missing";
    const nlohmann::json& v = body_[key];
    if (!v.is_string()) return std::string("'") + key + "' must be a string";
    out = v.get<std::string>();
    return "";
}

} // namespace roadside::protocol
