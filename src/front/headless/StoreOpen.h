#pragma once
// The stores a headless session runs over: in memory, or the SQLite file
// given with --store (and one beside it for the game-services client).
#include "front/headless/Options.h"
#include "platform/PreferenceStore.h"

#include <memory>
#include <string>

namespace roadside::headless {

// Returns "" or why the store could not be opened.
std::string openStore(const Options& options, std::shared_ptr<PreferenceStore>& out);
// With --store, the game-services client keeps its data in "<file>.services".
void keepServicesBesideStore(Options& options);

} // namespace roadside::headless
