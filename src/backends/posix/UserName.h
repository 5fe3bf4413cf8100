#pragma once
// The system user's login name, for a first local game-services profile.
#include <string>

namespace roadside {

// The name in the user database, or "Player" when there is none.
std::string systemUserName();

} // namespace roadside
