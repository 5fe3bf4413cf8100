/*
 * Picks the server address from the option or the stored setting, puts both through the same
 * check, and stores a new choice at once.
 */
#include "backends/online/ServicesSetting.h"

#include <algorithm>

namespace roadside::online {
namespace {

std::string trimSlashes(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

bool validServicesUrl(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // Without "://" find() gives npos and the sum wraps round to 2, but scheme is then false and
    // the index is not used.
    const std::size_t host = url.find("://") + 3;
    const bool printable =
        std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
    return scheme && printable && url.size() > host && url[host] != '/' &&
           url.find_first_of("?#") == std::string::npos;
}

std::string chooseServicesUrl(PreferenceStore& gameStore, const std::optional<std::string>& option,
                              std::string& error) {
    error.clear();
    if (!option) {
        std::string kept = gameStore.getString(kServicesUrlKey, "");
        // A kept value that fails the check counts as none, so the local provider serves and no
        // error is set.
        return validServicesUrl(kept) ? trimSlashes(kept) : std::string();
    }
    if (*option == "local") {
        gameStore.setString(kServicesUrlKey, "");
        gameStore.commit();
        return "";
    }
    if (!validServicesUrl(*option)) {
        error = "--services: expected local or a server address like http://127.0.0.1:8000, not '" + *option +
                "'";
        return "";
    }
    const std::string url = trimSlashes(*option);
    gameStore.setString(kServicesUrlKey, url);
    gameStore.commit();
    return url;
}

} // namespace roadside::online
