#pragma once
// The game-services client as the game sees it: sign-in, activation,
// achievement progress, leaderboard scores and the provider's own screens.
// Result and completion handlers run on the game thread at the start of a
// frame, never from inside a call into the client.
#include <cstdint>
#include <functional>
#include <string>

namespace roadside {

enum class SignInStatus { Success, Canceled, Failed };

class GameServicesClient {
  public:
    virtual ~GameServicesClient() = default;
    virtual void authenticate(std::function<void(SignInStatus)> onResult) = 0;
    // Makes this client the one that receives the game's reports.
    virtual void activate() = 0;
    virtual void reportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool)> done) = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> done) = 0;
    virtual void showAchievements() = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
};

} // namespace roadside
