#pragma once
// Reads a whole file into memory with plain stdio, a chunk at a time, where
// a stream copy goes character by character (it showed in the web page's
// start, which reads the scene and the font this way).
#include <string>
#include <vector>

namespace roadside {

// False when the file cannot be opened or read; `out` then holds what was read.
bool readFile(const std::string& path, std::string& out);
bool readFile(const std::string& path, std::vector<unsigned char>& out);

} // namespace roadside
