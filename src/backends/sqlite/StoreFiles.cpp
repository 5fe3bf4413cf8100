/*
 * Stateless helpers over std::filesystem and statvfs for the places a store lives in. The
 * filesystem queries take an error_code, so a path that cannot be examined gives a plain result,
 * such as false, instead of an exception.
 */
#include "backends/sqlite/StoreFiles.h"

#include "platform/store/UtcStamp.h"

#include <cstdio>
#include <filesystem>
#include <sys/statvfs.h>
#include <system_error>
#include <vector>

namespace roadside::storefiles {

namespace fs = std::filesystem;

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool hasContent(const std::string& p) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    return !ec && size > 0;
}

std::string freeAsideName(const std::string& path) {
    std::string base = path + ".corrupt-" + utcStamp();
    std::string aside = base;
    // The journal names count too, so an older journal never sits beside the new copy. A taken
    // base gives base-2, then base-3.
    for (int n = 2; exists(aside) || exists(aside + "-wal") || exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

void makeFolders(const std::string& file) {
    fs::path dir = fs::path(file).parent_path();
    std::vector<fs::path> missing;
    // Collected before anything is created: afterwards new folders could not be told from existing
    // ones, whose permissions must stay.
    for (fs::path d = dir; !d.empty() && !exists(d.string()); d = d.parent_path()) {
        missing.push_back(d);
        if (d == d.parent_path()) break;
    }
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    for (const auto& d : missing)
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::replace, ec);
}

std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        // These would end or alter the path inside a URI: "a?b" becomes "a%3Fb".
        if (c == '?' || c == '#' || c == '%' || c < 0x20) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

std::int64_t freeBytes(const std::string& file) {
    struct statvfs v {};
    std::string dir = fs::path(file).parent_path().string();
    if (::statvfs(dir.empty() ? "." : dir.c_str(), &v) != 0) return -1;
    // Widened before multiplying, so large disks do not overflow.
    return static_cast<std::int64_t>(v.f_bavail) * static_cast<std::int64_t>(v.f_frsize);
}

} // namespace roadside::storefiles
