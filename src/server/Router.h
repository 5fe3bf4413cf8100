#pragma once
// Requests to endpoints by method and path, as a table of routes. A path
// segment written `{name}` matches any one non-empty segment and is handed
// to the endpoint. A path that only routes of other methods match gets a
// 405 with those methods in Allow, so adding a route is one row.
#include <string>
#include <string_view>
#include <vector>

namespace roadside::server {

template <class Endpoint> struct Route {
    std::string_view method;
    std::string_view path; // "/api/v1/achievements/{id}"
    Endpoint endpoint;
};

// The path's `{...}` segments, in order.
using PathParams = std::vector<std::string_view>;

// Whether `path` fits `pattern`; fills `params` when it does.
bool matchPath(std::string_view pattern, std::string_view path, PathParams& params);

template <class Endpoint> struct RouteMatch {
    const Endpoint* endpoint = nullptr; // null: no route of this method
    std::string allow;                  // the methods the path has: "" is a 404, else a 405
    std::string_view pattern;           // of the routes matched ("" when none)
    PathParams params;
};

template <class Endpoint>
RouteMatch<Endpoint> findRoute(const std::vector<Route<Endpoint>>& routes, std::string_view method,
                               std::string_view path) {
    RouteMatch<Endpoint> match;
    PathParams params;
    for (const auto& r : routes) {
        if (!matchPath(r.path, path, params)) continue;
        match.pattern = r.path;
        if (r.method == method && !match.endpoint) {
            match.endpoint = &r.endpoint;
            match.params = params;
        }
        if (match.allow.find(r.method) == std::string::npos) {
            if (!match.allow.empty()) match.allow += ", ";
            match.allow += r.method;
        }
    }
    return match;
}

} // namespace roadside::server
