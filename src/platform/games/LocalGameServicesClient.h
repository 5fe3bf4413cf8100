#pragma once
// A game-services client that keeps everything on the device: sign-in of a
// local player profile, achievement progress and leaderboard scores in its
// own store (apart from the saved game, so wiping the game keeps them), and
// its own achievements and leaderboard screens.
//
// Look: the screens of ServicesScreen; without their templates the client
// keeps its logic and state unseen.
//
// Every request is answered at the next frame start (Engine::addFrameStartHook),
// in the order it was made. Reports need the client activated, the player
// signed in and an identifier of the catalog; otherwise they fail.
//
// Keep it alive as long as the engine runs frames; the hooks it leaves in
// the engine check that it still lives, so it may also outlive the engine.
#include "platform/PreferenceStore.h"
#include "platform/games/GameServicesCatalog.h"
#include "platform/games/GameServicesClient.h"
#include "platform/games/ServicesScreen.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roadside {

class Engine;

class LocalGameServicesClient final : public GameServicesClient {
  public:
    // Best scores kept per leaderboard: the rows its screen shows.
    static constexpr int kKeptScores = ServicesScreen::kTopRows;

    LocalGameServicesClient(Engine& engine, PreferenceStore& store, GameServicesCatalog catalog,
                            std::string defaultPlayer);
    ~LocalGameServicesClient() override;
    LocalGameServicesClient(const LocalGameServicesClient&) = delete;
    LocalGameServicesClient& operator=(const LocalGameServicesClient&) = delete;

    // Today's date as shown next to earned achievements and scores.
    std::function<std::string()> today;

    void authenticate(std::function<void(SignInStatus)> onResult) override;
    void activate() override;
    void reportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool)> done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void showAchievements() override;
    void showLeaderboard(const std::string& leaderboardId) override;

    // The "offline" setting: every sign-in fails while set.
    void setSignInFails(bool fails) { signInFails_ = fails; }
    void failNextSignIn() { failNextSignIn_ = true; }
    const std::string& playerName() const { return player_; }
    void setPlayerName(const std::string& name);
    bool signedIn() const { return signedIn_; }

    struct Score {
        std::int64_t score = 0;
        std::string player;
        std::string date;
    };
    std::vector<Score> scores(const std::string& leaderboardId) const;
    // Highest progress reported (0..100) and the date it reached 100 ("" if not).
    int progress(const std::string& achievementId) const;
    std::string earnedDate(const std::string& achievementId) const;
    // "", "achievements" or "leaderboard".
    const std::string& screen() const { return screen_.which(); }
    void closeScreen();

    // Signed in, reports and posts made this run, the screen on show.
    nlohmann::json state() const;

  private:
    void frameStart();
    void open(const std::string& which, const std::string& leaderboardId);
    void writeScores(const std::string& leaderboardId, const std::vector<Score>& list);

    Engine& engine_;
    PreferenceStore& store_;
    GameServicesCatalog catalog_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<std::function<void()>> queue_;
    std::string player_;
    bool signedIn_ = false;
    bool activated_ = false;
    bool signInFails_ = false;
    bool failNextSignIn_ = false;
    int signInRequests_ = 0;
    ServicesScreen screen_;
    nlohmann::json reports_ = nlohmann::json::array();
    nlohmann::json posts_ = nlohmann::json::array();
};

} // namespace roadside
