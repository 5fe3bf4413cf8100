// --services and the setting kept with the game's preferences: which
// provider a desktop or headless game uses.
#include "backends/online/ServicesSetting.h"
#include "platform/MemoryStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace roadside;
using namespace roadside::online;

TEST(ServicesSetting, TheOptionIsKeptAndLaterStartsUseItUntilLocal) {
    struct Case {
        const char* kept;                  // the setting before this start
        std::optional<std::string> option; // --services
        const char* url;                   // the server used, "" for local
        const char* keptAfter;
        bool error;
    };
    const Case cases[] = {
        {"", std::nullopt, "", "", false},
        {"", "http://127.0.0.1:8000", "http://127.0.0.1:8000", "http://127.0.0.1:8000", false},
        {"", "https://games.example.org/", "https://games.example.org", "https://games.example.org", false},
        {"http://127.0.0.1:8000", std::nullopt, "http://127.0.0.1:8000", "http://127.0.0.1:8000", false},
        {"http://127.0.0.1:8000", "local", "", "", false},
        {"http://127.0.0.1:8000", "ftp://host", "", "http://127.0.0.1:8000", true},
        {"", "127.0.0.1:8000", "", "", true},
        {"", "http://", "", "", true},
        {"", "http://host/x?token=1", "", "", true},
        {"", "http://ho st", "", "", true},
        // A damaged setting is not used.
        {"not a url", std::nullopt, "", "not a url", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kept) + " / " + c.option.value_or("(none)"));
        MemoryStore store;
        store.setString(kServicesUrlKey, c.kept);
        std::string error;
        EXPECT_EQ(chooseServicesUrl(store, c.option, error), c.url);
        EXPECT_EQ(!error.empty(), c.error) << error;
        EXPECT_EQ(store.getString(kServicesUrlKey, ""), c.keptAfter);
    }
}
