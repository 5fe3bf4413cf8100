/*
 * Answers game-services requests from a preference store. Most requests become closures in queue_,
 * which the frame-start hook runs; they check activation, sign-in and the catalog only then, so a
 * report made right after authenticate() in the same frame can succeed. Progress and scores are
 * stored under keys built from the identifiers, while reports_ and posts_ log every attempt in
 * memory for state().
 */
#include "platform/games/LocalGameServicesClient.h"

#include "platform/Engine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace roadside {

namespace {

// The key formats here are the storage format: changing one cuts the player off from what is
// already stored.
std::string progressKey(const std::string& id) {
    return "achievement." + id + ".percent";
}
std::string dateKey(const std::string& id) {
    return "achievement." + id + ".date";
}
// `n` is the place in the list from 0, so the best entry's score is under
// "leaderboard.<board>.0.score".
std::string scoreKey(const std::string& board, int n, const char* what) {
    return "leaderboard." + board + "." + std::to_string(n) + "." + what;
}

std::string localDate() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

} // namespace

// A stored name wins over `defaultPlayer`, which is used for this run but not stored.
LocalGameServicesClient::LocalGameServicesClient(Engine& engine, PreferenceStore& store,
                                                 GameServicesCatalog catalog, std::string defaultPlayer)
    : today(localDate), engine_(engine), store_(store), catalog_(std::move(catalog)), screen_(engine) {
    player_ = store_.getString("profile.name", "");
    if (player_.empty()) player_ = defaultPlayer.empty() ? "Player" : std::move(defaultPlayer);
    // The hook can't be taken back, so it holds a weak reference that expires with the client and
    // touches `this` only while the lock succeeds.
    std::weak_ptr<bool> alive = alive_;
    engine_.addFrameStartHook([this, alive] {
        if (alive.lock()) frameStart();
    });
}

LocalGameServicesClient::~LocalGameServicesClient() = default;

// An empty name is ignored, so player_ is never blank.
void LocalGameServicesClient::setPlayerName(const std::string& name) {
    if (name.empty()) return;
    player_ = name;
    store_.setString("profile.name", name);
    store_.commit();
}

void LocalGameServicesClient::authenticate(std::function<void(SignInStatus)> onResult) {
    ++signInRequests_;
    queue_.push_back([this, onResult = std::move(onResult)] {
        // The exchange comes first so that the one-time failure is used up even while signInFails_
        // is set.
        bool fail = std::exchange(failNextSignIn_, false) || signInFails_;
        // A failed attempt also signs out a player who was signed in.
        signedIn_ = !fail;
        if (onResult) onResult(fail ? SignInStatus::Failed : SignInStatus::Success);
    });
}

// Takes effect at once, without the queue, so it also counts for reports already waiting.
void LocalGameServicesClient::activate() {
    activated_ = true;
}

void LocalGameServicesClient::reportProgress(const std::string& achievementId, double percent,
                                             std::function<void(bool)> done) {
    queue_.push_back([this, achievementId, percent, done = std::move(done)] {
        // Refusing NaN and infinity here keeps them from reaching the conversion to int below.
        bool ok = activated_ && signedIn_ && catalog_.achievement(achievementId) && std::isfinite(percent);
        if (ok) {
            // The fraction is cut off, so 99.9 is kept as 99 and does not earn the achievement.
            int now = static_cast<int>(std::clamp(percent, 0.0, 100.0));
            int before = progress(achievementId);
            // Stored progress only rises; a lower report still succeeds but changes nothing.
            if (now > before) store_.setInt(progressKey(achievementId), now);
            // The date is written once, so reporting 100 again keeps the first day.
            if (now >= 100 && earnedDate(achievementId).empty())
                store_.setString(dateKey(achievementId), today());
            store_.commit();
        }
        // Logs the percent as it was passed, before clamping, and failed reports too.
        reports_.push_back({{"id", achievementId}, {"percent", percent}, {"ok", ok}});
        if (done) done(ok);
    });
}

void LocalGameServicesClient::reportScore(std::int64_t score, const std::string& leaderboardId,
                                          std::function<void(bool)> done) {
    // The score belongs to the player who posted it, whoever is named when it is stored.
    queue_.push_back([this, score, leaderboardId, player = player_, done = std::move(done)] {
        bool ok = activated_ && signedIn_ && catalog_.hasLeaderboard(leaderboardId);
        if (ok) {
            auto list = scores(leaderboardId);
            list.push_back({score, player, today()});
            // Best first; among equal scores the earlier post stays ahead.
            std::stable_sort(list.begin(), list.end(),
                             [](const Score& a, const Score& b) { return a.score > b.score; });
            // Cutting after the sort drops the lowest. A score that misses the list still reports
            // success.
            if (list.size() > static_cast<std::size_t>(kKeptScores)) list.resize(kKeptScores);
            writeScores(leaderboardId, list);
        }
        posts_.push_back({{"leaderboard", leaderboardId}, {"score", score}, {"ok", ok}});
        if (done) done(ok);
    });
}

void LocalGameServicesClient::showAchievements() {
    queue_.push_back([this] { open("achievements", ""); });
}

void LocalGameServicesClient::showLeaderboard(const std::string& leaderboardId) {
    // An unknown leaderboard is ignored without a message.
    queue_.push_back([this, leaderboardId] {
        if (catalog_.hasLeaderboard(leaderboardId)) open("leaderboard", leaderboardId);
    });
}

std::vector<LocalGameServicesClient::Score> LocalGameServicesClient::scores(const std::string& board) const {
    std::vector<Score> out;
    // Clamping keeps a damaged count from causing a negative or very long loop.
    int n = std::clamp(store_.getInt("leaderboard." + board + ".count", 0), 0, kKeptScores);
    for (int i = 0; i < n; ++i) {
        Score s;
        // Scores are 64-bit, the store's integers 32-bit: kept as text.
        const std::string text = store_.getString(scoreKey(board, i, "score"), "0");
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // look like a failure.
        errno = 0;
        long long v = std::strtoll(text.c_str(), &end, 10);
        if (errno != 0 || end == text.c_str() || *end != '\0') continue; // a damaged entry is dropped
        s.score = v;
        s.player = store_.getString(scoreKey(board, i, "player"), "");
        s.date = store_.getString(scoreKey(board, i, "date"), "");
        out.push_back(std::move(s));
    }
    return out;
}

// Entries past the new count may stay in the store but are no longer read. The single commit at
// the end covers the whole list.
void LocalGameServicesClient::writeScores(const std::string& board, const std::vector<Score>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        int n = static_cast<int>(i);
        store_.setString(scoreKey(board, n, "score"), std::to_string(list[i].score));
        store_.setString(scoreKey(board, n, "player"), list[i].player);
        store_.setString(scoreKey(board, n, "date"), list[i].date);
    }
    store_.setInt("leaderboard." + board + ".count", static_cast<std::int32_t>(list.size()));
    store_.commit();
}

int LocalGameServicesClient::progress(const std::string& id) const {
    return std::clamp(store_.getInt(progressKey(id), 0), 0, 100);
}

std::string LocalGameServicesClient::earnedDate(const std::string& id) const {
    return store_.getString(dateKey(id), "");
}

void LocalGameServicesClient::frameStart() {
    // Requests made by the handlers below are answered next frame.
    auto due = std::move(queue_);
    queue_.clear();
    // Runs from a separate list because a handler may add to queue_, which could move the closures
    // while they run.
    for (auto& f : due)
        f();
}

void LocalGameServicesClient::closeScreen() {
    screen_.close();
}

void LocalGameServicesClient::open(const std::string& which, const std::string& leaderboardId) {
    // Like a provider's screen, nothing opens for a player who is not signed in.
    if (!signedIn_) return;
    if (which == "achievements") {
        std::vector<ServicesScreen::AchievementRow> rows;
        // Rows point into catalog_, so they hold only while its achievements stay unchanged.
        for (const AchievementInfo& a : catalog_.achievements)
            rows.push_back({&a, progress(a.id) >= 100, earnedDate(a.id)});
        screen_.showAchievements(rows);
        return;
    }
    std::vector<ServicesScreen::ScoreRow> rows;
    bool ownMarked = false;
    std::int64_t rank = 0;
    for (const Score& s : scores(leaderboardId)) {
        // The player's own best is the first of theirs in the list.
        bool own = !ownMarked && s.player == player_;
        ownMarked = ownMarked || own;
        // Equal scores still get different ranks, in list order.
        rows.push_back({++rank, s.player, s.score, s.date, own});
    }
    screen_.showScores(rows);
}

// "earned" is read from the store and so includes earlier runs, unlike the reports and posts.
nlohmann::json LocalGameServicesClient::state() const {
    nlohmann::json earned = nlohmann::json::array();
    for (const auto& a : catalog_.achievements)
        if (progress(a.id) >= 100) earned.push_back(a.id);
    return {{"signedIn", signedIn_}, {"activated", activated_},  {"signInRequests", signInRequests_},
            {"player", player_},     {"reports", reports_},      {"posts", posts_},
            {"earned", earned},      {"screen", screen_.which()}};
}

} // namespace roadside
