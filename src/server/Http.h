#pragma once
// A request as the handlers see it and the reply they give, apart from the
// HTTP library: the server fills a Request, a handler returns a Reply.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roadside::server {

struct Request {
    std::string method; // "GET", "POST", ...
    std::string target; // path and query, as sent
    std::string body;
    std::string authorization;
    std::string acceptEncoding;
    std::string ifNoneMatch;
    std::string client; // the peer's address

    std::string_view path() const;  // the target without its query
    std::string_view query() const; // after '?', "" when none
    // The value of `name` in the query, not decoded; nullopt when absent.
    std::optional<std::string_view> queryValue(std::string_view name) const;
};

struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string route; // for logs and metrics: the route's pattern, "site", "" when none matched

    static Reply json(int status, const nlohmann::json& body);
    // {"error": message}
    static Reply error(int status, std::string_view message);
    Reply& header(std::string name, std::string value);
};

} // namespace roadside::server
