#pragma once
// One line per request on standard error: time, client, method and target,
// status, reply size, time taken. Never the headers: they carry tokens.
#include <cstddef>
#include <string_view>

namespace roadside::server {

void logRequest(std::string_view client, std::string_view method, std::string_view target, int status,
                std::size_t bytes, double milliseconds);

} // namespace roadside::server
