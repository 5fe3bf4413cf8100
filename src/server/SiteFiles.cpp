/*
 * Serves a folder of static files over GET and HEAD. serve() has resolve() turn the URL path into
 * a real file under the root, then load() return its contents, type, tag and compressed forms from
 * a cache kept by path. It then picks an encoding, and answers 304 when the client already holds
 * that form. A cached entry is used only while the file's time and size and its .br file's time
 * are unchanged, so edits on disk show without a restart.
 */
#include "server/SiteFiles.h"

#include "server/Digest.h"
#include "server/Gzip.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace roadside::server {

namespace fs = std::filesystem;

namespace {

// `compress` is false for formats that are already compressed, such as PNG and WOFF2, where gzip
// would gain next to nothing.
struct TypeInfo {
    std::string_view extension;
    std::string_view type;
    bool compress;
};

constexpr std::array kTypes{
    TypeInfo{".html", "text/html; charset=utf-8", true},
    TypeInfo{".js", "text/javascript; charset=utf-8", true},
    TypeInfo{".mjs", "text/javascript; charset=utf-8", true},
    TypeInfo{".css", "text/css; charset=utf-8", true},
    TypeInfo{".json", "application/json", true},
    TypeInfo{".webmanifest", "application/manifest+json", true},
    TypeInfo{".svg", "image/svg+xml", true},
    TypeInfo{".wasm", "application/wasm", true},
    TypeInfo{".data", "application/octet-stream", true},
    TypeInfo{".txt", "text/plain; charset=utf-8", true},
    TypeInfo{".ttf", "font/ttf", true},
    TypeInfo{".png", "image/png", false},
    TypeInfo{".ico", "image/x-icon", false},
    TypeInfo{".woff2", "font/woff2", false},
};

// The comparison is case-sensitive: "A.HTML" finds no entry, and load() then sends it uncompressed
// as application/octet-stream.
const TypeInfo* typeOf(const fs::path& file) {
    std::string ext = file.extension().string();
    for (const auto& t : kTypes)
        if (t.extension == ext) return &t;
    return nullptr;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes a URL path; nullopt on a malformed escape.
std::optional<std::string> decodePath(std::string_view in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Two digits must follow the percent sign: "%2F" becomes '/' (2 * 16 + 15 = 47), while
        // "%2" at the end is malformed.
        if (i + 2 >= in.size()) return std::nullopt;
        int hi = hexDigit(in[i + 1]), lo = hexDigit(in[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// A file whose name carries its content's hash (name.0123abcd.js) never
// changes under that name, so browsers may keep it.
bool versioned(const std::string& name) {
    // Needs at least eight lowercase hex digits between a dot or dash and the extension. Being
    // static, the pattern is compiled once.
    static const std::regex pattern(R"(.*[.-][0-9a-f]{8,}\.[A-Za-z0-9]+$)");
    return std::regex_match(name, pattern);
}

std::string cacheControl(const std::string& name) {
    if (versioned(name)) return "public, max-age=31536000, immutable";
    // The page, the service worker and the files whose names do not change
    // with the build are checked with the server on each use (their ETag
    // makes that a 304 when nothing changed).
    return "no-cache";
}

// The quotes are part of the tag: serve() inserts its suffix before the closing one, and matches()
// looks for the tag with both.
std::string etagOf(std::string_view body) {
    return "\"" + hexDigest(body, 16) + "\"";
}

// If-None-Match: a list of entity tags, or "*".
bool matches(std::string_view ifNoneMatch, std::string_view etag) {
    if (ifNoneMatch.empty()) return false;
    if (ifNoneMatch == "*") return true;
    std::size_t at = 0;
    while ((at = ifNoneMatch.find(etag, at)) != std::string_view::npos) {
        // A hit must be a whole list item, bounded by a comma, a space or an end of the header. A
        // leading W/ is also accepted, since If-None-Match compares weakly.
        bool startOk = at == 0 || ifNoneMatch[at - 1] == ' ' || ifNoneMatch[at - 1] == ',' ||
                       (at >= 2 && ifNoneMatch.substr(at - 2, 2) == "W/");
        std::size_t end = at + etag.size();
        bool endOk = end == ifNoneMatch.size() || ifNoneMatch[end] == ',' || ifNoneMatch[end] == ' ';
        if (startOk && endOk) return true;
        at = end;
    }
    return false;
}

} // namespace

SiteFiles::SiteFiles(const fs::path& root) {
    std::error_code ec;
    // resolve() compares real paths with this one part by part, so it has to be canonical too.
    root_ = fs::canonical(root, ec);
    if (ec || !fs::is_directory(root_)) throw std::runtime_error("site folder not found: " + root.string());
}

std::optional<fs::path> SiteFiles::resolve(std::string_view urlPath) const {
    auto decoded = decodePath(urlPath);
    if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
    // Checked after decoding, since both characters can arrive as escapes (%00, %5C). A NUL would
    // end the name early in system calls.
    if (decoded->find('\0') != std::string::npos || decoded->find('\\') != std::string::npos)
        return std::nullopt;
    // Only a trailing slash selects the index page: "/docs" resolves to the folder itself and
    // fails the regular-file test below.
    if (decoded->back() == '/') *decoded += "index.html";
    fs::path relative;
    std::string_view rest = *decoded;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Repeated slashes collapse: "/a//b" is the same file as "/a/b".
        if (segment.empty()) continue;
        if (segment.front() == '.') return std::nullopt; // "..", "." and hidden files
        relative /= std::string(segment);
    }
    if (relative.empty()) return std::nullopt;
    std::error_code ec;
    fs::path real = fs::canonical(root_ / relative, ec);
    if (ec) return std::nullopt;
    // Symlinks are followed, so the real path must still be under the root.
    auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    // The match runs by path component, not by character, so a root /srv/site does not cover
    // /srv/site-old.
    if (rootEnd != root_.end()) return std::nullopt;
    if (!fs::is_regular_file(real, ec)) return std::nullopt;
    return real;
}

namespace {

fs::path brotliOf(const fs::path& file) {
    fs::path br = file;
    br += ".br";
    return br;
}

// When FILE.br was written, or the oldest time when there is none (a
// symlink does not count).
fs::file_time_type brotliTime(const fs::path& file) {
    std::error_code ec;
    const fs::path br = brotliOf(file);
    if (!fs::is_regular_file(fs::symlink_status(br, ec))) return fs::file_time_type::min();
    auto t = fs::last_write_time(br, ec);
    return ec ? fs::file_time_type::min() : t;
}

// FILE.br beside `file` when it is a regular file no older than `mtime`
// (the file's own); a stale or missing one is not sent.
std::optional<std::string> readBrotli(const fs::path& file, fs::file_time_type mtime) {
    const fs::path br = brotliOf(file);
    const auto written = brotliTime(file);
    if (written == fs::file_time_type::min() || written < mtime) return std::nullopt;
    std::ifstream in(br, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

} // namespace

std::shared_ptr<const SiteFiles::File> SiteFiles::load(const fs::path& file) {
    std::error_code ec;
    auto mtime = fs::last_write_time(file, ec);
    auto size = fs::file_size(file, ec);
    if (ec) return nullptr;
    const std::string key = file.string();
    // Part of the cache check, so adding, replacing or removing the .br file reloads the entry
    // even when the file itself is unchanged.
    const auto brMtime = brotliTime(file);
    {
        // Held for the lookup only, so slow reading and compressing do not block other requests.
        // Two threads may load the same file at once; the later one replaces the entry, and
        // replies using the earlier keep it alive through their shared_ptr.
        std::lock_guard lock(mutex_);
        auto it = files_.find(key);
        if (it != files_.end() && it->second->mtime == mtime && it->second->size == size &&
            it->second->brMtime == brMtime)
            return it->second;
    }
    // Read after the times were taken: if the file changes in between, the entry carries the old
    // time and the next request loads it again.
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    auto f = std::make_shared<File>();
    f->mtime = mtime;
    f->brMtime = brMtime;
    f->size = size;
    f->body = std::move(text).str();
    f->etag = etagOf(f->body);
    const TypeInfo* type = typeOf(file);
    f->type = type ? std::string(type->type) : "application/octet-stream";
    if (type && type->compress && f->body.size() > 256) {
        f->gzipped = gzip(f->body);
        f->brotli = readBrotli(file, mtime);
    }
    std::lock_guard lock(mutex_);
    files_[key] = f;
    return f;
}

Reply SiteFiles::serve(const Request& request) {
    if (request.method != "GET" && request.method != "HEAD")
        return Reply::error(405, "method not allowed").header("Allow", "GET, HEAD");
    auto file = resolve(request.path());
    if (!file) return Reply::error(404, "not found");
    auto f = load(*file);
    if (!f) return Reply::error(404, "not found");

    // Brotli wins when the client accepts both; gzip is considered only without it.
    const bool br = f->brotli && acceptsCoding(request.acceptEncoding, "br");
    const bool gz = !br && f->gzipped && acceptsGzip(request.acceptEncoding);
    // A compressed form is another representation: another tag.
    std::string etag = br   ? f->etag.substr(0, f->etag.size() - 1) + "-br\""
                       : gz ? f->etag.substr(0, f->etag.size() - 1) + "-gz\""
                            : f->etag;
    Reply r;
    // The name is that of the resolved file, so a symlink is judged by its target's name.
    r.header("Cache-Control", cacheControl(file->filename().string()));
    r.header("ETag", etag);
    // Sent with the plain form as well, so that a shared cache does not give one client's encoding
    // to another.
    if (f->gzipped) r.header("Vary", "Accept-Encoding");
    // Compared with the tag of the chosen form, so a client holding the gzip copy gets no 304 for
    // the brotli one. The headers set above go out with the 304 too.
    if (matches(request.ifNoneMatch, etag)) {
        r.status = 304;
        return r;
    }
    r.header("Content-Type", f->type);
    if (br) r.header("Content-Encoding", "br");
    if (gz) r.header("Content-Encoding", "gzip");
    r.body = br ? *f->brotli : gz ? *f->gzipped : f->body;
    return r;
}

} // namespace roadside::server
