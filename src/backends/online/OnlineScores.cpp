// The online client's scores and achievements: reported, queued, and shown on
// the services screen from the server's answer or the kept copy.
#include "backends/online/OnlineGameServicesClient.h"

#include "backends/online/ClientKeys.h"
#include "backends/online/ServerReply.h"
#include "platform/Engine.h"

namespace roadside::online {

using reply::is2xx;
using reply::isInt;
using reply::parse;
using reply::stale;

void OnlineGameServicesClient::reportProgress(const std::string& id, double percent,
                                              std::function<void(bool)> done) {
    const bool ok = activated_ && catalog_.achievement(id) && std::isfinite(percent);
    reports_.push_back({{"id", id}, {"percent", percent}, {"ok", ok}});
    // The server holds earned achievements only; one it holds, or one that
    // waits in the queue already, is not sent again.
    if (!ok || percent < 100 || held_.count(id) || queued(id)) {
        later([done = std::move(done), ok] {
            if (done) done(ok);
        });
        return;
    }
    enqueue(queuedCall({{"kind", "achievement"}, {"id", id}}, std::move(done)));
}

void OnlineGameServicesClient::reportScore(std::int64_t score, const std::string& leaderboardId,
                                           std::function<void(bool)> done) {
    if (!activated_ || !catalog_.hasLeaderboard(leaderboardId)) {
        posts_.push_back({{"score", score}, {"ok", false}});
        later([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    // The server keeps the best score only, so one waiting score is enough:
    // a lower one waiting is replaced, a higher one makes this one moot. The
    // queue stays small however often the player posts while offline.
    auto isScore = [](const Call& c) { return c.entry.is_object() && c.entry.value("kind", "") == "score"; };
    const auto first = calls_.begin() + (busy_ && signedIn_ && !calls_.empty() ? 1 : 0);
    std::vector<std::function<void()>> replaced;
    for (auto it = first; it != calls_.end(); ++it)
        if (isScore(*it) && isInt(it->entry, "score") && it->entry["score"].get<std::int64_t>() >= score) {
            later([done = std::move(done)] {
                if (done) done(false);
            });
            return;
        }
    for (auto it = first; it != calls_.end();)
        if (isScore(*it)) {
            if (it->unanswered) replaced.push_back(std::move(it->unanswered));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    for (auto& f : replaced)
        later(std::move(f));
    // Away from the server the post is kept for later and its handler runs
    // now, as not stored: the game sees the outcome as soon as it is queued.
    if (!signedIn_ || !online_) {
        later([done = std::move(done)] {
            if (done) done(false);
        });
        done = nullptr;
    }
    enqueue(queuedCall({{"kind", "score"}, {"score", score}}, std::move(done)));
}

void OnlineGameServicesClient::showAchievements() {
    if (unreachable()) {
        later([this] { showCachedAchievements(); });
        return;
    }
    Call c;
    c.request = {"GET", "/api/v1/me", "", ""};
    c.answer = [this](int status, const nlohmann::json& body) {
        if (status == 200 && !takeMe(body)) return false;
        showCachedAchievements();
        return true;
    };
    c.unanswered = [this] { showCachedAchievements(); };
    enqueue(std::move(c));
}

void OnlineGameServicesClient::showLeaderboard(const std::string& leaderboardId) {
    if (!catalog_.hasLeaderboard(leaderboardId)) return;
    if (unreachable()) {
        later([this] { showCachedLeaderboard(); });
        return;
    }
    Call c;
    c.request = {"GET", "/api/v1/leaderboard?limit=" + std::to_string(ServicesScreen::kTopRows), "", ""};
    c.answer = [this](int status, const nlohmann::json& body) {
        if (status == 200) {
            if (!body.contains("entries") || !body["entries"].is_array()) return false;
            leaderboard_ = body;
            store_.setString(clientKeys::kLeaderboard, body.dump());
            store_.commit();
        }
        showCachedLeaderboard();
        return true;
    };
    c.unanswered = [this] { showCachedLeaderboard(); };
    enqueue(std::move(c));
}

void OnlineGameServicesClient::showCachedAchievements() {
    std::vector<ServicesScreen::AchievementRow> rows;
    for (const AchievementInfo& a : catalog_.achievements)
        rows.push_back({&a, held_.count(a.id) > 0 || queued(a.id), ""});
    screen_.showAchievements(rows);
}

void OnlineGameServicesClient::showCachedLeaderboard() {
    std::vector<ServicesScreen::ScoreRow> rows;
    const nlohmann::json me = leaderboard_.value("me", nlohmann::json());
    const bool ranked = isInt(me, "rank") && isInt(me, "score");
    bool meShown = false;
    auto row = [](const nlohmann::json& e, bool own) -> std::optional<ServicesScreen::ScoreRow> {
        if (!isInt(e, "rank") || !isInt(e, "score") || !e.contains("name") || !e["name"].is_string())
            return std::nullopt;
        return ServicesScreen::ScoreRow{e["rank"].get<std::int64_t>(), e["name"].get<std::string>(),
                                        e["score"].get<std::int64_t>(), "", own};
    };
    if (leaderboard_.contains("entries") && leaderboard_["entries"].is_array())
        for (const auto& e : leaderboard_["entries"]) {
            bool own = ranked && isInt(e, "rank") && e["rank"] == me["rank"];
            if (auto r = row(e, own)) {
                meShown = meShown || own;
                rows.push_back(*r);
            }
        }
    // The player's own rank below the top entries when it is not among them.
    if (ranked && !meShown)
        if (auto r = row(me, true)) rows.push_back(*r);
    screen_.showScores(rows);
}

} // namespace roadside::online
