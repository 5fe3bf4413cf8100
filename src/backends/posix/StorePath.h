#pragma once
// Where the desktop game keeps its saved game: $XDG_DATA_HOME/roadside/
// (an absolute XDG_DATA_HOME only, as the XDG rules say), else
// ~/.local/share/roadside/.
#include <string>

namespace roadside {

// The folder of the saved game; empty when neither XDG_DATA_HOME nor a home
// folder is known.
std::string storeDirectory();
// The save file inside storeDirectory() ("save.sqlite"), or "" when there is
// no folder to put it in.
std::string defaultStorePath();

} // namespace roadside
