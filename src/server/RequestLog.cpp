/*
 * Builds a log line in memory, cleaning and shortening the texts that come from the client, and
 * writes it to standard error in one call.
 */
#include "server/RequestLog.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace roadside::server {

namespace {

// Client text cannot forge a log line: control bytes and quotes become '?'.
void appendSafe(std::string& out, std::string_view text, std::size_t max) {
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7F || c == '"') ? '?' : static_cast<char>(c);
    }
    // Marks a cut: a target of 300 bytes shows its first 256 and then the dots.
    if (text.size() > max) out += "...";
}

} // namespace

void logRequest(std::string_view client, std::string_view method, std::string_view target, int status,
                std::size_t bytes, double milliseconds) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the caller's own buffer, so threads logging together do not share one.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = stamp;
    line += ' ';
    appendSafe(line, client, 64);
    line += " \"";
    appendSafe(line, method, 16);
    line += ' ';
    appendSafe(line, target, 256);
    char tail[64];
    std::snprintf(tail, sizeof tail, "\" %d %zu %.2fms\n", status, bytes, milliseconds);
    line += tail;
    // One fwrite for the whole line keeps lines from different threads from mixing.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace roadside::server
