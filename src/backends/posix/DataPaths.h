#pragma once
// Where the game's data lies, found from the running program's own place so
// the same binary works from any install prefix and from the build tree:
//   <prefix>/bin/roadside  ->  <prefix>/share/roadside/   (installed)
//   build/<preset>/roadside ->  build/<preset>/share/roadside/ (the build
//   tree's copy of that layout, links made at configure time)
// No path of the build tree is compiled into the program.
#include <string>

namespace roadside {

struct DataPaths {
    std::string root;   // .../share/roadside
    std::string assets; // scene data, fonts, music notes, texts
    std::string atlas;  // the sprite atlas (atlas.dxt5, atlas.json)
    std::string icons;  // window icons (icon-192.png, ...)
};

// The data folder for a program at `exePath`: "" and `out` filled, or why not.
std::string dataPathsFor(const std::string& exePath, DataPaths& out);
// The same for the running program (/proc/self/exe).
std::string findDataPaths(DataPaths& out);

} // namespace roadside
