#pragma once
// One entry per request on standard error: time, client, method and target,
// the route it took, status, reply size, time taken. Never the headers: they
// carry tokens. As a line of text, or as one JSON object a line.
#include <cstddef>
#include <string_view>

namespace roadside::server {

struct RequestRecord {
    std::string_view client, method, target;
    std::string_view route; // the route's pattern, "site", or "" when none matched
    int status = 0;
    std::size_t bytes = 0;
    double milliseconds = 0;
};

enum class LogFormat { Text, Json };

void logRequest(const RequestRecord& r, LogFormat format);

} // namespace roadside::server
