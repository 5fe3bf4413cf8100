#pragma once
// The achievements and leaderboard screens a game-services client shows, built
// from the scene data's templates (screen-space canvases): kAchievementsScreen
// and kLeaderboardScreen, each with a "List" object that receives one row per
// entry and a "Close" object with a hit area; rows come from kAchievementRow
// ("Icon" image, "Title", "Description", "Date" labels) and kScoreRow ("Rank",
// "Player", "Score", "Date" labels). Without the templates nothing shows and
// the screen still counts as open.
//
// One screen at a time; a reload of the scene takes it away.
#include "platform/games/GameServicesCatalog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roadside {

class Engine;
class GameObject;

class ServicesScreen {
  public:
    static constexpr const char* kAchievementsScreen = "ServicesAchievements";
    static constexpr const char* kAchievementRow = "ServicesAchievementRow";
    static constexpr const char* kLeaderboardScreen = "ServicesLeaderboard";
    static constexpr const char* kScoreRow = "ServicesScoreRow";

    struct AchievementRow {
        const AchievementInfo* info = nullptr;
        bool earned = false;
        std::string date;
    };
    struct ScoreRow {
        std::int64_t rank = 0;
        std::string player;
        std::int64_t score = 0;
        std::string date;
        bool own = false; // the player's own entry, marked
    };

    explicit ServicesScreen(Engine& engine);
    ~ServicesScreen();
    ServicesScreen(const ServicesScreen&) = delete;
    ServicesScreen& operator=(const ServicesScreen&) = delete;

    // Rows of the leaderboard screen: the top scores, the player's own
    // below them when it is not among them.
    static constexpr int kTopRows = 10;

    // Vertical distance between rows, in reference pixels.
    float achievementRowSpacing = 30;
    float scoreRowSpacing = 56;

    void showAchievements(const std::vector<AchievementRow>& rows);
    void showScores(const std::vector<ScoreRow>& rows);
    void close();
    // "", "achievements" or "leaderboard".
    const std::string& which() const { return which_; }

  private:
    GameObject* open(const std::string& which, const char* templ);

    Engine& engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string which_;
    std::uint64_t look_ = 0;
};

} // namespace roadside
