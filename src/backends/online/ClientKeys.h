#pragma once
// The online client's entries in its preference store: the device's token,
// the player, the queued calls and the cloud save's last sync.
namespace roadside::online::clientKeys {

inline constexpr const char* kToken = "online.token";
inline constexpr const char* kQueue = "online.queue";
inline constexpr const char* kHeld = "online.held";
inline constexpr const char* kLeaderboard = "online.leaderboard";
inline constexpr const char* kSaveVersion = "online.saveVersion";
inline constexpr const char* kName = "online.name";
inline constexpr const char* kPlayer = "online.player";
inline constexpr const char* kSyncedKeys = "online.syncedKeys";

} // namespace roadside::online::clientKeys
