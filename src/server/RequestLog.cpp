/*
 * Builds each request's entry as one complete string and hands it to stderr in a single fwrite, so
 * entries of several threads do not mix within a line. Client, method and target go through the
 * same filter and length caps in both formats; the route appears only in JSON.
 */
#include "server/RequestLog.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>
#include <string>

namespace roadside::server {

namespace {

// Client text cannot forge a log line: control bytes and quotes become '?'.
void appendSafe(std::string& out, std::string_view text, std::size_t max) {
    // The cap counts input bytes, so a cut can fall inside a UTF-8 character; the dots come on top
    // of `max`.
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7F || c == '"') ? '?' : static_cast<char>(c);
    }
    if (text.size() > max) out += "...";
}

std::string safe(std::string_view text, std::size_t max) {
    std::string out;
    appendSafe(out, text, max);
    return out;
}

} // namespace

void logRequest(const RequestRecord& r, LogFormat format) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills this call's own struct, where gmtime would share one buffer between threads.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line;
    if (format == LogFormat::Json) {
        // Invalid UTF-8 from a client is replaced, so every line parses.
        nlohmann::json j = {
            {"time", stamp},
            {"client", safe(r.client, 64)},
            {"method", safe(r.method, 16)},
            {"target", safe(r.target, 256)},
            {"route", std::string(r.route)},
            {"status", r.status},
            {"bytes", r.bytes},
            {"ms", static_cast<double>(static_cast<long long>(r.milliseconds * 100 + 0.5)) / 100}};
        line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    } else {
        line = stamp;
        line += ' ';
        appendSafe(line, r.client, 64);
        line += " \"";
        appendSafe(line, r.method, 16);
        line += ' ';
        appendSafe(line, r.target, 256);
        char tail[64];
        // Starts with the quote that closes the method and target.
        std::snprintf(tail, sizeof tail, "\" %d %zu %.2fms\n", r.status, r.bytes, r.milliseconds);
        line += tail;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace roadside::server
