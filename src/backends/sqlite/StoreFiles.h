#pragma once
// The files around a store: its folders, the names a damaged file is kept
// under, the URI that reads a file as it is, and the room left on its disk.
#include <cstdint>
#include <string>

namespace roadside::storefiles {

// True when something (even a dangling link) has this name.
bool exists(const std::string& path);
// True for a file of at least one byte.
bool hasContent(const std::string& path);
// Creates the folders of `file` that are missing, readable by their owner only.
void makeFolders(const std::string& file);
// "<file>.corrupt-<UTC time>", with a number added when that name (or its
// journal files) is taken.
std::string freeAsideName(const std::string& path);
// A file URI that opens `path` as it is, ignoring locks and the log: the
// last way to read a saved game in a folder where nothing can be written.
std::string immutableUri(const std::string& path);
// Bytes an unprivileged writer may still use on the disk that holds `file`
// (-1 when the system does not say).
std::int64_t freeBytes(const std::string& file);

} // namespace roadside::storefiles
