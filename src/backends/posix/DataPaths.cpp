/*
 * Derives the data folder from a program's path by probing two places near it for the scene file.
 * findDataPaths() resolves the running binary and hands it to dataPathsFor(), which fills the
 * result only on a hit. An empty string means success; other text is the reason for failure.
 */
#include "backends/posix/DataPaths.h"

#include <filesystem>
#include <system_error>

namespace roadside {

namespace fs = std::filesystem;

namespace {

// A folder counts as the game's data when its scene is there.
bool holdsData(const fs::path& root) {
    // With an error code the check does not throw: a folder that cannot be examined counts as no
    // data.
    std::error_code ec;
    return fs::is_regular_file(root / "assets" / "scene" / "main.json", ec);
}

} // namespace

std::string dataPathsFor(const std::string& exePath, DataPaths& out) {
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(exePath), ec);
    if (ec || exe.empty()) return "cannot tell where the program '" + exePath + "' is";
    fs::path dir = exe.parent_path();
    // For /usr/bin/roadside this tries /usr/share/roadside, then /usr/bin/share/roadside; the
    // first holding the scene wins.
    const fs::path candidates[] = {dir.parent_path() / "share" / "roadside", dir / "share" / "roadside"};
    for (const fs::path& root : candidates) {
        if (!holdsData(root)) continue;
        out.root = root.string();
        out.assets = (root / "assets").string();
        out.atlas = (root / "atlas").string();
        out.icons = (root / "icons").string();
        return "";
    }
    return "cannot find the game's data: neither " + candidates[0].string() + " nor " +
           candidates[1].string() + " holds assets/scene/main.json";
}

std::string findDataPaths(DataPaths& out) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "cannot tell where this program is (/proc/self/exe: " + ec.message() + ")";
    return dataPathsFor(self.string(), out);
}

} // namespace roadside
