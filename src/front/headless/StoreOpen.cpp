#include "front/headless/StoreOpen.h"

#include "platform/MemoryStore.h"

#include "backends/posix/PrivateFile.h"
#include "backends/sqlite/SqliteStore.h"

#include <filesystem>
#include <system_error>

namespace roadside::headless {

std::string openStore(Options& options, std::shared_ptr<PreferenceStore>& out) {
    if (options.storePath.empty()) {
        out = std::make_shared<MemoryStore>();
        return "";
    }
    // The store sets aside whatever it cannot open as a database; a folder
    // named by mistake must not be moved away for that.
    std::error_code ec;
    auto status = std::filesystem::status(options.storePath, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "--store: '" + options.storePath + "' is not a file";
    // The store never fails to open: an unreadable file is set aside and a
    // new game starts, with a notice on standard error; a store that cannot
    // be written at all still runs, unsaved, and says so there too.
    auto save = std::make_shared<SqliteStore>(options.storePath);
    // The game-services store beside it shares its lock, taken as the saved
    // game opened: the copy that writes one writes both.
    options.servicesStore = [path = options.storePath + ".services",
                             lock = save->lock()]() -> std::shared_ptr<PreferenceStore> {
        auto store = std::make_shared<SqliteStore>(
            path, "game-services store (" + std::filesystem::path(path).filename().string() + ")", lock);
        makePrivate(path); // it holds the sign-in token of the online provider
        return store;
    };
    out = std::move(save);
    return "";
}

} // namespace roadside::headless
