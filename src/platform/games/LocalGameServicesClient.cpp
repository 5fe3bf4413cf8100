#include "platform/games/LocalGameServicesClient.h"

#include "platform/Engine.h"
#include "platform/FindDescendant.h"
#include "platform/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace roadside {

// The close button of the client's screens; the client adds it in code, so
// scene data never names it.
class ScreenCloseButton final : public Component {
  public:
    std::function<void()> onClose;
    void onClick() override {
        if (onClose) onClose();
    }
};

ROADSIDE_COMPONENT(ScreenCloseButton, c) {}

namespace {

constexpr Color kEarnedText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kUnearnedText{0.55f, 0.55f, 0.55f, 1};
constexpr Color kUnearnedIcon{0.3f, 0.3f, 0.3f, 0.6f};
constexpr Color kOwnBest{0.85f, 0.45f, 0.0f, 1};

std::string progressKey(const std::string& id) {
    return "achievement." + id + ".percent";
}
std::string dateKey(const std::string& id) {
    return "achievement." + id + ".date";
}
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

TextLabel* label(GameObject& row, const char* name) {
    GameObject* o = findDescendant(&row, name);
    return o ? o->get<TextLabel>() : nullptr;
}

void setText(GameObject& row, const char* name, const std::string& text, Color color) {
    if (TextLabel* l = label(row, name)) {
        l->text = text;
        l->color = color;
    }
}

} // namespace

LocalGameServicesClient::LocalGameServicesClient(Engine& engine, PreferenceStore& store,
                                                 GameServicesCatalog catalog, std::string defaultPlayer)
    : today(localDate), engine_(engine), store_(store), catalog_(std::move(catalog)) {
    player_ = store_.getString("profile.name", "");
    if (player_.empty()) player_ = defaultPlayer.empty() ? "Player" : std::move(defaultPlayer);
    std::weak_ptr<bool> alive = alive_;
    engine_.addFrameStartHook([this, alive] {
        if (alive.lock()) frameStart();
    });
    engine_.addReloadHook([this, alive] {
        if (!alive.lock()) return;
        // The screen went with the old scene.
        screenLook_ = 0;
        screen_.clear();
    });
}

LocalGameServicesClient::~LocalGameServicesClient() = default;

void LocalGameServicesClient::setPlayerName(const std::string& name) {
    if (name.empty()) return;
    player_ = name;
    store_.setString("profile.name", name);
    store_.commit();
}

void LocalGameServicesClient::authenticate(std::function<void(SignInStatus)> onResult) {
    ++signInRequests_;
    queue_.push_back([this, onResult = std::move(onResult)] {
        bool fail = std::exchange(failNextSignIn_, false) || signInFails_;
        signedIn_ = !fail;
        if (onResult) onResult(fail ? SignInStatus::Failed : SignInStatus::Success);
    });
}

void LocalGameServicesClient::activate() {
    activated_ = true;
}

void LocalGameServicesClient::reportProgress(const std::string& achievementId, double percent,
                                             std::function<void(bool)> done) {
    queue_.push_back([this, achievementId, percent, done = std::move(done)] {
        bool ok = activated_ && signedIn_ && catalog_.achievement(achievementId) && std::isfinite(percent);
        if (ok) {
            int now = static_cast<int>(std::clamp(percent, 0.0, 100.0));
            int before = progress(achievementId);
            if (now > before) store_.setInt(progressKey(achievementId), now);
            if (now >= 100 && earnedDate(achievementId).empty())
                store_.setString(dateKey(achievementId), today());
            store_.commit();
        }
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
    queue_.push_back([this, leaderboardId] {
        if (catalog_.hasLeaderboard(leaderboardId)) open("leaderboard", leaderboardId);
    });
}

std::vector<LocalGameServicesClient::Score> LocalGameServicesClient::scores(const std::string& board) const {
    std::vector<Score> out;
    int n = std::clamp(store_.getInt("leaderboard." + board + ".count", 0), 0, kKeptScores);
    for (int i = 0; i < n; ++i) {
        Score s;
        // Scores are 64-bit, the store's integers 32-bit: kept as text.
        const std::string text = store_.getString(scoreKey(board, i, "score"), "0");
        char* end = nullptr;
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
    for (auto& f : due)
        f();
}

void LocalGameServicesClient::closeScreen() {
    if (screenLook_)
        if (GameObject* o = engine_.scene().byId(screenLook_)) engine_.scene().destroy(*o);
    screenLook_ = 0;
    screen_.clear();
}

void LocalGameServicesClient::open(const std::string& which, const std::string& leaderboardId) {
    // Like a provider's screen, nothing opens for a player who is not signed in.
    if (!signedIn_) return;
    closeScreen();
    screen_ = which;
    GameObject* root = spawnScreen(which == "achievements" ? kAchievementsScreen : kLeaderboardScreen);
    if (!root) return;
    if (GameObject* list = findDescendant(root, "List")) {
        if (which == "achievements")
            fillAchievements(*list);
        else
            fillScores(*list, leaderboardId);
    }
}

GameObject* LocalGameServicesClient::spawnScreen(const char* templ) {
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(templ);
    GameObject* root = t ? scene.spawn(*t, {}) : nullptr;
    if (!root) return nullptr;
    screenLook_ = root->id();
    if (GameObject* close = findDescendant(root, "Close")) {
        std::weak_ptr<bool> alive = alive_;
        close->add<ScreenCloseButton>()->onClose = [this, alive] {
            if (alive.lock()) closeScreen();
        };
    }
    return root;
}

void LocalGameServicesClient::fillAchievements(GameObject& list) {
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(kAchievementRow);
    if (!t) return;
    for (std::size_t i = 0; i < catalog_.achievements.size(); ++i) {
        const AchievementInfo& a = catalog_.achievements[i];
        GameObject* row = scene.spawn(*t, {});
        if (!row) return;
        row->setParent(&list, false);
        row->localPosition = {0, -achievementRowSpacing * static_cast<float>(i), 0};
        const std::string date = earnedDate(a.id);
        bool earned = progress(a.id) >= 100;
        Color text = earned ? kEarnedText : kUnearnedText;
        setText(*row, "Title", a.title, text);
        setText(*row, "Description", a.description, text);
        setText(*row, "Date", earned ? date : "", text);
        if (GameObject* icon = findDescendant(row, "Icon"))
            if (auto* g = icon->get<Image>()) {
                if (!a.icon.empty()) g->sprite = a.icon;
                g->color = earned ? kWhite : kUnearnedIcon;
            }
    }
}

void LocalGameServicesClient::fillScores(GameObject& list, const std::string& leaderboardId) {
    Scene& scene = engine_.scene();
    const Template* t = scene.templ(kScoreRow);
    if (!t) return;
    auto entries = scores(leaderboardId);
    bool ownMarked = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Score& s = entries[i];
        GameObject* row = scene.spawn(*t, {});
        if (!row) return;
        row->setParent(&list, false);
        row->localPosition = {0, -scoreRowSpacing * static_cast<float>(i), 0};
        // The player's own best is the first of theirs in the list.
        bool own = !ownMarked && s.player == player_;
        ownMarked = ownMarked || own;
        Color c = own ? kOwnBest : kEarnedText;
        setText(*row, "Rank", std::to_string(i + 1) + ".", c);
        setText(*row, "Player", own ? s.player + " (you)" : s.player, c);
        setText(*row, "Score", std::to_string(s.score), c);
        setText(*row, "Date", s.date, c);
    }
}

nlohmann::json LocalGameServicesClient::state() const {
    nlohmann::json earned = nlohmann::json::array();
    for (const auto& a : catalog_.achievements)
        if (progress(a.id) >= 100) earned.push_back(a.id);
    return {{"signedIn", signedIn_}, {"activated", activated_}, {"signInRequests", signInRequests_},
            {"player", player_},     {"reports", reports_},     {"posts", posts_},
            {"earned", earned},      {"screen", screen_}};
}

} // namespace roadside
