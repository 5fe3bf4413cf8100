#pragma once
// The store a headless session runs over: in memory, or the SQLite file
// given with --store.
#include "front/headless/Options.h"
#include "platform/PreferenceStore.h"

#include <memory>
#include <string>

namespace roadside::headless {

// Returns "" or why the store could not be opened.
std::string openStore(const Options& options, std::shared_ptr<PreferenceStore>& out);

} // namespace roadside::headless
