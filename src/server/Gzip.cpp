/*
 * Compresses a text to gzip in memory, and decides from a list of accepted codings, such as an
 * Accept-Encoding header, whether the client takes a given one. The two functions are independent
 * and keep no state between calls.
 */
#include "server/Gzip.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>

namespace roadside::server {

std::optional<std::string> gzip(std::string_view data) {
    z_stream z{};
    // 15 window bits + 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // Room for the worst case, so the single deflate() call with Z_FINISH can complete.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// An entry that names the coding decides at once, wherever it stands; "*" only sets the answer for
// when none does. For "gzip", the header "*, gzip;q=0" gives false and "br, *;q=0.5" gives true.
// An empty header accepts nothing.
bool acceptsCoding(std::string_view header, std::string_view wanted) {
    bool accepted = false;
    while (!header.empty()) {
        auto comma = header.find(',');
        std::string_view item = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        auto semi = item.find(';');
        std::string_view coding = trim(item.substr(0, semi));
        double q = 1.0;
        if (semi != std::string_view::npos) {
            std::string_view param = trim(item.substr(semi + 1));
            // A weight with no digits after "q=" leaves q at 1.
            if (param.size() > 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=')
                q = std::strtod(std::string(param.substr(2)).c_str(), nullptr);
        }
        if (equalsNoCase(coding, wanted)) return q > 0;
        if (coding == "*") accepted = q > 0;
    }
    return accepted;
}

} // namespace roadside::server
