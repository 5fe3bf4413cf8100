#include "front/headless/StoreOpen.h"

#include "platform/MemoryStore.h"

namespace roadside::headless {

std::string openStore(const Options& options, std::shared_ptr<PreferenceStore>& out) {
    if (!options.storePath.empty())
        return "--store: this build has no SQLite store yet; use --memory-store";
    out = std::make_shared<MemoryStore>();
    return "";
}

} // namespace roadside::headless
