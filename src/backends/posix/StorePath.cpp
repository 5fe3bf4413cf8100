/*
 * Builds the save path from XDG_DATA_HOME, then HOME, then the user database, skipping values that
 * are not absolute. When none serves, an empty string passes up through each function.
 */
#include "backends/posix/StorePath.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace roadside {

namespace {

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    // The entry is getpwuid()'s own storage, so the folder is copied out at once.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return {};
}

} // namespace

std::string storeDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/roadside";
    std::string home = homeDirectory();
    if (home.empty()) return {};
    return home + "/.local/share/roadside";
}

std::string defaultStorePath() {
    std::string dir = storeDirectory();
    return dir.empty() ? std::string() : dir + "/save.sqlite";
}

} // namespace roadside
