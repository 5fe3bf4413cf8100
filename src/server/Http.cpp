/*
 * Splits a request target into path and query, and builds replies whose JSON bodies are already
 * serialised. The views returned by Request point into its target, so they must not outlive it or
 * a change to it.
 */
#include "server/Http.h"

#include <nlohmann/json.hpp>

namespace roadside::server {

std::string_view Request::path() const {
    std::string_view t = target;
    return t.substr(0, t.find('?'));
}

std::string_view Request::query() const {
    auto q = target.find('?');
    return q == std::string::npos ? std::string_view() : std::string_view(target).substr(q + 1);
}

std::optional<std::string_view> Request::queryValue(std::string_view name) const {
    std::string_view rest = query();
    while (!rest.empty()) {
        auto end = rest.find('&');
        auto pair = rest.substr(0, end);
        auto eq = pair.find('=');
        // For "limit=5&x", "limit" gives "5", "x" gives an empty value and "y" gives nullopt. The
        // first match wins.
        if (pair.substr(0, eq) == name)
            return eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return std::nullopt;
}

Reply Reply::json(int status, const nlohmann::json& body) {
    Reply r;
    r.status = status;
    r.headers.emplace_back("Content-Type", "application/json");
    // By default dump throws on invalid UTF-8; replace substitutes those bytes, so text echoed
    // into a reply cannot make it fail.
    r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return r;
}

Reply Reply::error(int status, std::string_view message) {
    return json(status, nlohmann::json{{"error", message}});
}

Reply& Reply::header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

} // namespace roadside::server
