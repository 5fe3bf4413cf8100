#pragma once
// A copy of the saved game kept by the game-services provider, so a game
// can move to another device. The device remembers the version it last
// synced (uploaded or restored) and the keys as they were then, so the game
// can tell whether it changed since and whether the provider's copy did; an
// upload over a newer copy is refused as a conflict, with the provider's
// copy, so the player can choose.
// Handlers run on the game thread at the start of a frame.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>

namespace roadside {

struct CloudSaveResult {
    enum class Kind {
        Uploaded,
        Conflict,
        Offline,
        Failed,
        Fetched, // fetchSave: the provider's copy
        None,    // fetchSave: the provider has no copy
    };
    Kind kind = Kind::Failed;
    // With a conflict or a fetch: the provider's copy ({key: number or text}) and its version.
    nlohmann::json cloudKeys = nlohmann::json::object();
    std::int64_t cloudVersion = 0;
};

class CloudSaveClient {
  public:
    virtual ~CloudSaveClient() = default;
    // Uploads `keys` over the version this device last synced.
    virtual void uploadSave(const nlohmann::json& keys, std::function<void(const CloudSaveResult&)> done) = 0;
    // After a conflict, when the player keeps this device's game: uploads
    // it over the provider's copy of `cloudVersion`.
    virtual void replaceCloudSave(const nlohmann::json& keys, std::int64_t cloudVersion,
                                  std::function<void(const CloudSaveResult&)> done) = 0;
    // After a conflict or a fetch, when the game took the provider's copy.
    virtual void adoptCloudSave(std::int64_t cloudVersion, const nlohmann::json& keys) = 0;
    // Reads the provider's copy.
    virtual void fetchSave(std::function<void(const CloudSaveResult&)> done) = 0;
    // The game is going away (quit, the page hidden): sends `keys` at once,
    // beside anything under way; the answer is taken if it comes in time.
    virtual void uploadSaveNow(const nlohmann::json& keys) = 0;

    // The version last synced (0: never) and the keys as they were then
    // (null: not known).
    virtual std::int64_t syncedVersion() const = 0;
    virtual const nlohmann::json& syncedKeys() const = 0;
    // Counts the sign-ins that succeeded (at start, after a link to another
    // player): the game compares its copy with the provider's after each.
    virtual int signIns() const = 0;
    // The provider answered its last request.
    virtual bool reachable() const = 0;
};

} // namespace roadside
