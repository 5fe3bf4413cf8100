#pragma once
// The achievements and leaderboard screens a game-services client shows, built
// from the scene data's templates (screen-space canvases): kAchievementsScreen
// and kLeaderboardScreen, each with a "List" object that receives one row per
// entry and a "Close" object with a hit area; rows come from kAchievementRow
// ("Icon" image, "Title", "Description", "Date" labels) and kScoreRow ("Rank",
// "Player", "Score", "Date" labels). A list longer than a page pages: the
// screen's "Prev" and "Next" objects (with hit areas) turn the page, shown
// only where there is one to turn to, and its "Page" label reads "2 / 3".
// Without the templates nothing shows and the screen still counts as open.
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

    // Vertical distance between rows, in reference pixels, and rows a page.
    float achievementRowSpacing = 64;
    float scoreRowSpacing = 56;
    std::size_t achievementsPerPage = 9;
    std::size_t scoresPerPage = 10;

    void showAchievements(const std::vector<AchievementRow>& rows);
    void showScores(const std::vector<ScoreRow>& rows);
    void close();
    // "", "achievements" or "leaderboard".
    const std::string& which() const { return which_; }
    // The page shown (from 0) and how many there are.
    std::size_t page() const { return page_; }
    std::size_t pages() const;
    void turnPage(int by);

  private:
    GameObject* open(const std::string& which, const char* templ);
    void showPage(std::size_t page);
    void fillAchievements(GameObject& list, std::size_t from, std::size_t to);
    void fillScores(GameObject& list, std::size_t from, std::size_t to);

    Engine& engine_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string which_;
    std::uint64_t look_ = 0;
    std::vector<AchievementRow> achievements_;
    std::vector<ScoreRow> scores_;
    std::size_t page_ = 0;
};

} // namespace roadside
