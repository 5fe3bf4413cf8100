/*
 * One chmod replaces the whole mode, clearing group and other bits.
 */
#include "backends/posix/PrivateFile.h"

#include <sys/stat.h>

namespace roadside {

void makePrivate(const std::string& path) {
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
}

} // namespace roadside
