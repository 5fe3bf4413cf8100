#pragma once
// A copy of the saved game kept by the game-services provider, so a game
// can move to another device. The device remembers the version it last
// uploaded or restored; an upload over a newer copy is refused as a
// conflict, with the provider's copy, so the player can choose.
// Handlers run on the game thread at the start of a frame.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>

namespace roadside {

struct CloudSaveResult {
    enum class Kind { Uploaded, Conflict, Offline, Failed };
    Kind kind = Kind::Failed;
    // With a conflict: the provider's copy ({key: number or text}) and its version.
    nlohmann::json cloudKeys = nlohmann::json::object();
    std::int64_t cloudVersion = 0;
};

class CloudSaveClient {
  public:
    virtual ~CloudSaveClient() = default;
    // Uploads `keys` over the version this device last saw.
    virtual void uploadSave(const nlohmann::json& keys, std::function<void(const CloudSaveResult&)> done) = 0;
    // After a conflict, when the player keeps this device's game: uploads
    // it over the provider's copy of `cloudVersion`.
    virtual void replaceCloudSave(const nlohmann::json& keys, std::int64_t cloudVersion,
                                  std::function<void(const CloudSaveResult&)> done) = 0;
    // After a conflict, when the player took the provider's copy.
    virtual void adoptCloudSave(std::int64_t cloudVersion) = 0;
};

} // namespace roadside
