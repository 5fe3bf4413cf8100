/*
 * Looks up the real user id's login name; a missing or empty one gives the fallback.
 */
#include "backends/posix/UserName.h"

#include <pwd.h>
#include <unistd.h>

namespace roadside {

std::string systemUserName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    return "Player";
}

} // namespace roadside
