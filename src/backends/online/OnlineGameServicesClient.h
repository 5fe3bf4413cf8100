#pragma once
// The game-services client of the roadside-server's API: sign-in is the
// server's player creation the first time and its bearer token afterwards;
// achievements, scores, the leaderboard and the cloud save go to the server.
//
// Everything the client keeps is in its own store (apart from the saved
// game): the token, the reports not yet taken by the server (so a report
// made offline is sent when the server answers again, and only once: an
// entry leaves the queue only after a 2xx), what the server holds and the
// last leaderboard it sent, shown while offline.
//
// Requests go out one at a time, in the order made, through the transport;
// their answers are handled at the start of a frame. A server that does not
// answer, answers 5xx or 429, or answers what the API never sends marks the
// client offline; it tries again after a pause that grows up to kMaxRetry
// seconds of game time. Handlers given to the client run at frame start,
// never from inside a call into it.
#include "backends/online/HttpTransport.h"
#include "platform/PreferenceStore.h"
#include "platform/games/CloudSaveClient.h"
#include "platform/games/GameServicesCatalog.h"
#include "platform/games/GameServicesClient.h"
#include "platform/games/PlayerAccount.h"
#include "platform/games/ServicesScreen.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace roadside {
class Engine;
}

namespace roadside::online {

class OnlineGameServicesClient final : public GameServicesClient,
                                       public CloudSaveClient,
                                       public PlayerAccount {
  public:
    static constexpr double kFirstRetry = 1;
    static constexpr double kMaxRetry = 15;

    // `playerName` names a new player (the device's user); "" gives a
    // driver's name. The name is kept in the client's store from then on.
    OnlineGameServicesClient(Engine& engine, PreferenceStore& store, GameServicesCatalog catalog,
                             std::string playerName, std::unique_ptr<HttpTransport> transport);
    ~OnlineGameServicesClient() override;
    OnlineGameServicesClient(const OnlineGameServicesClient&) = delete;
    OnlineGameServicesClient& operator=(const OnlineGameServicesClient&) = delete;

    void authenticate(std::function<void(SignInStatus)> onResult) override;
    void activate() override;
    void reportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool)> done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void showAchievements() override;
    void showLeaderboard(const std::string& leaderboardId) override;

    void uploadSave(const nlohmann::json& keys, std::function<void(const CloudSaveResult&)> done) override;
    void replaceCloudSave(const nlohmann::json& keys, std::int64_t cloudVersion,
                          std::function<void(const CloudSaveResult&)> done) override;
    void adoptCloudSave(std::int64_t cloudVersion, const nlohmann::json& keys) override;
    void fetchSave(std::function<void(const CloudSaveResult&)> done) override;
    void uploadSaveNow(const nlohmann::json& keys) override;
    std::int64_t syncedVersion() const override { return saveVersion_; }
    const nlohmann::json& syncedKeys() const override { return syncedKeys_; }
    int signIns() const override { return signIns_; }
    bool reachable() const override { return signedIn_ && online_; }

    // Waits up to `seconds` for the answers to uploadSaveNow (the game is
    // ending: nothing polls after this).
    void settle(double seconds);

    const std::string& playerName() const override { return player_; }
    void rename(const std::string& name, std::function<void(bool)> done) override;
    void requestLinkCode(std::function<void(std::optional<LinkCode>)> done) override;
    void link(const std::string& code, std::function<void(LinkResult)> done) override;
    void listDevices(std::function<void(std::optional<std::vector<DeviceInfo>>)> done) override;
    void signOutDevice(std::int64_t id, std::function<void(bool)> done) override;

    // What this device is called in the player's list of devices.
    std::string deviceName = "device";
    // Seconds the game's end waits for a last upload's answer (0: none; the
    // web page cannot wait, its request goes on without it).
    double settleOnLeave = 0;

    bool signedIn() const { return signedIn_; }
    // The server answered the last request.
    bool online() const { return online_; }
    const std::string& screen() const { return screen_.which(); }
    void closeScreen() { screen_.close(); }

    // Sign-in, connection, queue, what the server holds, reports and posts
    // made this run (never the token).
    nlohmann::json state() const;

  private:
    // One request. `entry` is its queue entry when it must survive a restart
    // (null otherwise). `answer` gets the status and parsed body of a reply
    // and returns false when the reply is not one the API sends;
    // `unanswered` runs once when no usable reply came.
    struct Call {
        HttpRequest request;
        // Sent without the token, whether signed in or not (taking a link code).
        bool anonymous = false;
        // Builds the request when it is sent, from what the client knows then.
        std::function<HttpRequest()> make;
        nlohmann::json entry;
        std::function<bool(int, const nlohmann::json&)> answer;
        std::function<void()> unanswered;
    };

    void frameStart();
    void pump();
    void signIn();
    void signedInAs(SignInStatus status);
    void signInFailedWith(bool creating, int status);
    void answered(HttpResponse response);
    void goOffline();
    void enqueue(Call call);
    void dropWaitingCalls();
    // Signed out with no sign-in under way that may still succeed.
    bool unreachable() const;
    Call queuedCall(const nlohmann::json& entry, std::function<void(bool)> done);
    // `version` null: the version last synced when the request goes out.
    void putSave(const nlohmann::json& keys, std::optional<std::int64_t> version,
                 std::function<void(const CloudSaveResult&)> done);
    void later(std::function<void()> f) { due_.push_back(std::move(f)); }
    bool queued(const std::string& achievementId) const;
    // Takes what GET /me says the server holds; false for a reply of another shape.
    bool takeMe(const nlohmann::json& me);
    void persistQueue();
    void persistHeld();
    void forgetPlayer();
    // The server no longer knows this device's token (signed out from
    // another device, or a new database): the game plays on offline.
    void signedOut();
    void takeLinkedPlayer(const std::string& token, std::int64_t player);
    void keepName(const std::string& name);
    bool nameWaits() const;
    void showCachedAchievements();
    void showCachedLeaderboard();

    Engine& engine_;
    PreferenceStore& store_;
    GameServicesCatalog catalog_;
    std::unique_ptr<HttpTransport> transport_;
    ServicesScreen screen_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string player_;
    std::string token_;
    bool signInWanted_ = false;
    bool signedIn_ = false;
    bool online_ = false;
    bool activated_ = false;
    bool busy_ = false;
    bool renamed_ = false;
    bool signInFailed_ = false;
    bool signedOut_ = false;
    std::int64_t playerId_ = 0;
    // The name as the server last had it.
    std::string serverName_;
    nlohmann::json linkCode_;
    nlohmann::json link_;
    nlohmann::json devices_;
    double retryAt_ = 0;
    double backoff_ = kFirstRetry;
    std::vector<std::function<void(SignInStatus)>> signInHandlers_;
    std::deque<Call> calls_;
    std::vector<std::function<void()>> due_;
    std::set<std::string> held_;
    nlohmann::json best_, rank_;
    nlohmann::json leaderboard_;
    std::int64_t saveVersion_ = 0;
    nlohmann::json syncedKeys_;
    int signIns_ = 0;
    int leaving_ = 0;
    nlohmann::json reports_ = nlohmann::json::array();
    nlohmann::json posts_ = nlohmann::json::array();
};

} // namespace roadside::online
