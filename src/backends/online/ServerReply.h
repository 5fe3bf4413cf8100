#pragma once
// Reading the server's replies: a body that may be empty or not JSON, an
// integer member, a 2xx status, a save the server did not store.
#include <nlohmann/json.hpp>

#include <string>

namespace roadside::online::reply {

inline nlohmann::json parse(const std::string& text) {
    if (text.empty()) return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}

inline bool isInt(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number_integer();
}

// A save the server did not store: another device uploaded since.
inline bool stale(const nlohmann::json& body) {
    return body.is_object() && body.contains("stale") && body["stale"] == true;
}

inline bool is2xx(int status) {
    return status >= 200 && status < 300;
}

} // namespace roadside::online::reply
