#pragma once
// The stores a headless session runs over: in memory, or the SQLite file
// given with --store (and one beside it for the game-services client).
#include "front/headless/Options.h"
#include "platform/PreferenceStore.h"

#include <memory>
#include <string>

namespace roadside::headless {

// Returns "" or why the store could not be opened. With --store, the
// game-services client keeps its data in "<file>.services" (set in
// options.servicesStore), under the same lock as the saved game.
std::string openStore(Options& options, std::shared_ptr<PreferenceStore>& out);

} // namespace roadside::headless
