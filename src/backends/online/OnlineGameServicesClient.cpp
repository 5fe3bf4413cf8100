#include "backends/online/OnlineGameServicesClient.h"

#include "backends/online/DriverName.h"
#include "platform/Engine.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

namespace roadside::online {
namespace {

constexpr const char* kTokenKey = "online.token";
constexpr const char* kQueueKey = "online.queue";
constexpr const char* kHeldKey = "online.held";
constexpr const char* kLeaderboardKey = "online.leaderboard";
constexpr const char* kSaveVersionKey = "online.saveVersion";
constexpr const char* kNameKey = "online.name";
constexpr const char* kPlayerKey = "online.player";
constexpr const char* kSyncedKeysKey = "online.syncedKeys";

nlohmann::json parse(const std::string& text) {
    if (text.empty()) return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}

bool isInt(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number_integer();
}

// A save the server did not store: another device uploaded since.
bool stale(const nlohmann::json& body) {
    return body.is_object() && body.contains("stale") && body["stale"] == true;
}

bool is2xx(int status) {
    return status >= 200 && status < 300;
}

std::int64_t parseInt64(const std::string& text) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

} // namespace

OnlineGameServicesClient::OnlineGameServicesClient(Engine& engine, PreferenceStore& store,
                                                   GameServicesCatalog catalog, std::string playerName,
                                                   std::unique_ptr<HttpTransport> transport)
    : engine_(engine), store_(store), catalog_(std::move(catalog)), transport_(std::move(transport)),
      screen_(engine) {
    // The name is the device's own (the system user's) or a new driver's,
    // kept once the server has the player (nothing is written before: a
    // store that refuses writes is not touched at start).
    player_ = store_.getString(kNameKey, "");
    if (player_.empty()) player_ = playerName.empty() ? newDriverName() : std::move(playerName);
    serverName_ = player_;
    token_ = store_.getString(kTokenKey, "");
    playerId_ = parseInt64(store_.getString(kPlayerKey, "0"));
    saveVersion_ = parseInt64(store_.getString(kSaveVersionKey, "0"));
    syncedKeys_ = parse(store_.getString(kSyncedKeysKey, ""));
    if (!syncedKeys_.is_object()) syncedKeys_ = nullptr;
    // What the store holds was written by this client; anything else in it
    // (a damaged file) is dropped, entry by entry.
    nlohmann::json queue = parse(store_.getString(kQueueKey, "[]"));
    if (queue.is_array())
        for (const auto& entry : queue)
            if (entry.is_object()) enqueue(queuedCall(entry, nullptr));
    nlohmann::json held = parse(store_.getString(kHeldKey, "[]"));
    if (held.is_array())
        for (const auto& id : held)
            if (id.is_string()) held_.insert(id.get<std::string>());
    leaderboard_ = parse(store_.getString(kLeaderboardKey, "{}"));
    if (!leaderboard_.is_object()) leaderboard_ = nlohmann::json::object();
    std::weak_ptr<bool> alive = alive_;
    engine_.addFrameStartHook([this, alive] {
        if (alive.lock()) frameStart();
    });
    engine_.addLeaveHook([this, alive] {
        if (alive.lock() && settleOnLeave > 0) settle(settleOnLeave);
    });
}

OnlineGameServicesClient::~OnlineGameServicesClient() = default;

void OnlineGameServicesClient::frameStart() {
    auto due = std::move(due_);
    due_.clear();
    for (auto& f : due)
        f();
    transport_->poll();
    pump();
}

void OnlineGameServicesClient::pump() {
    if (busy_ || engine_.clock().preciseTime() < retryAt_) return;
    if (!calls_.empty() && calls_.front().anonymous) {
        busy_ = true;
        transport_->send(calls_.front().request, [this](HttpResponse r) { answered(std::move(r)); });
        return;
    }
    if (!signInWanted_) return;
    if (!signedIn_) {
        signIn();
        return;
    }
    if (calls_.empty()) return;
    busy_ = true;
    if (calls_.front().make) calls_.front().request = calls_.front().make();
    HttpRequest request = calls_.front().request;
    request.token = token_;
    transport_->send(std::move(request), [this](HttpResponse r) { answered(std::move(r)); });
}

void OnlineGameServicesClient::goOffline() {
    if (online_ || backoff_ == kFirstRetry) engine_.log().write("online services: no answer from the server");
    online_ = false;
    retryAt_ = engine_.clock().preciseTime() + backoff_;
    backoff_ = std::min(backoff_ * 2, kMaxRetry);
}

void OnlineGameServicesClient::signedInAs(SignInStatus status) {
    auto handlers = std::move(signInHandlers_);
    signInHandlers_.clear();
    for (auto& h : handlers)
        if (h) h(status);
}

void OnlineGameServicesClient::signedOut() {
    engine_.log().write("online services: this device is signed out");
    forgetPlayer();
    signedOut_ = true;
    signedIn_ = false;
    online_ = false;
    signInWanted_ = false;
    signInFailed_ = true;
    devices_ = nullptr;
    linkCode_ = nullptr;
    dropWaitingCalls();
    signedInAs(SignInStatus::Failed);
}

void OnlineGameServicesClient::forgetPlayer() {
    // The server does not know the token (a new database): the next sign-in
    // makes a new player, whose cloud save starts from nothing.
    token_.clear();
    playerId_ = 0;
    saveVersion_ = 0;
    syncedKeys_ = nullptr;
    held_.clear();
    store_.setString(kSyncedKeysKey, "");
    store_.setString(kTokenKey, "");
    store_.setString(kPlayerKey, "0");
    store_.setString(kSaveVersionKey, "0");
    persistHeld();
}

void OnlineGameServicesClient::signIn() {
    busy_ = true;
    HttpRequest request;
    if (token_.empty()) {
        request = {"POST", "/api/v1/players",
                   nlohmann::json{{"name", player_}, {"device", deviceName}}.dump(), ""};
    } else {
        request = {"GET", "/api/v1/me", "", token_};
    }
    const bool creating = token_.empty();
    transport_->send(std::move(request), [this, creating](HttpResponse r) {
        busy_ = false;
        const int status = r.status;
        nlohmann::json body = parse(r.body);
        const bool created = creating && status == 201 && body.is_object() && body.contains("token") &&
                             body["token"].is_string() && !body["token"].get<std::string>().empty();
        const bool known = !creating && status == 200 && takeMe(body);
        if (created) {
            token_ = body["token"].get<std::string>();
            playerId_ = isInt(body, "player") ? body["player"].get<std::int64_t>() : 0;
            serverName_ = player_;
            store_.setString(kTokenKey, token_);
            store_.setString(kPlayerKey, std::to_string(playerId_));
            store_.setString(kNameKey, player_);
            store_.commit();
        } else if (!known) {
            signInFailedWith(creating, status);
            return;
        }
        signInFailed_ = false;
        signedIn_ = true;
        online_ = true;
        ++signIns_;
        backoff_ = kFirstRetry;
        signedInAs(SignInStatus::Success);
    });
}

void OnlineGameServicesClient::signInFailedWith(bool creating, int status) {
    if (!creating && status == 401) {
        signedOut();
        return;
    }
    if (creating && status == 400 && !renamed_) {
        // A name the server refuses: a new driver's name instead.
        renamed_ = true;
        player_ = newDriverName();
        return;
    }
    const bool refused = status >= 400 && status < 500 && status != 408 && status != 429;
    if (refused) {
        engine_.log().write("online services: sign-in refused (HTTP " + std::to_string(status) + ")");
        signInWanted_ = false; // asking again would be refused again
    } else {
        goOffline();
    }
    signInFailed_ = true;
    dropWaitingCalls();
    signedInAs(SignInStatus::Failed);
}

void OnlineGameServicesClient::answered(HttpResponse r) {
    busy_ = false;
    if (calls_.empty()) return;
    Call call = std::move(calls_.front());
    calls_.pop_front();
    const int status = r.status;
    if (status == 401 && !call.anonymous) {
        // Reports wait for a sign-in; anything else falls back now.
        if (!call.entry.is_null())
            calls_.push_front(std::move(call));
        else if (call.unanswered)
            later(std::move(call.unanswered));
        signedOut();
        return;
    }
    // A link code's limit on wrong codes is an answer, not a busy server.
    bool usable = status != 0 && status < 500 && status != 408 && (status != 429 || call.anonymous);
    nlohmann::json body = parse(r.body);
    if (usable && status != 204 && is2xx(status) && !body.is_object()) usable = false;
    if (usable) usable = call.answer(status, body);
    if (!usable) {
        goOffline();
        if (call.unanswered) std::exchange(call.unanswered, nullptr)();
        // A queued report waits for the server; anything else is given up.
        if (!call.entry.is_null()) calls_.push_front(std::move(call));
        return;
    }
    online_ = true;
    backoff_ = kFirstRetry;
    if (!call.entry.is_null()) persistQueue();
}

void OnlineGameServicesClient::dropWaitingCalls() {
    // Screens and cloud saves asked for during the sign-in fall back now;
    // queued reports wait.
    std::deque<Call> keep;
    std::vector<std::function<void()>> fallbacks;
    for (Call& c : calls_) {
        if (!c.entry.is_null())
            keep.push_back(std::move(c));
        else if (c.unanswered)
            fallbacks.push_back(std::move(c.unanswered));
    }
    calls_ = std::move(keep);
    for (auto& f : fallbacks)
        f();
}

bool OnlineGameServicesClient::unreachable() const {
    return !signedIn_ && (signInFailed_ || !signInWanted_);
}

void OnlineGameServicesClient::enqueue(Call call) {
    const bool lasting = !call.entry.is_null();
    calls_.push_back(std::move(call));
    if (lasting) persistQueue();
}

OnlineGameServicesClient::Call OnlineGameServicesClient::queuedCall(const nlohmann::json& entry,
                                                                    std::function<void(bool)> done) {
    Call c;
    c.entry = entry;
    auto doneOnce = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto finish = [doneOnce](bool ok) {
        if (*doneOnce) std::exchange(*doneOnce, nullptr)(ok);
    };
    c.unanswered = [finish] { finish(false); };
    const std::string kind = entry.value("kind", "");
    if (kind == "achievement" && entry.contains("id") && entry["id"].is_string() &&
        catalog_.achievement(entry["id"].get<std::string>())) {
        const std::string id = entry["id"].get<std::string>();
        c.request = {"PUT", "/api/v1/achievements/" + id, "", ""};
        c.answer = [this, id, finish](int status, const nlohmann::json&) {
            if (is2xx(status)) {
                held_.insert(id);
                persistHeld();
            }
            finish(is2xx(status));
            return true;
        };
    } else if (kind == "score" && isInt(entry, "score")) {
        const auto score = entry["score"].get<std::int64_t>();
        c.request = {"POST", "/api/v1/scores", nlohmann::json{{"score", score}}.dump(), ""};
        c.answer = [this, score, finish](int status, const nlohmann::json& body) {
            if (is2xx(status)) {
                if (!isInt(body, "best") || !isInt(body, "rank")) return false;
                best_ = body["best"];
                rank_ = body["rank"];
            }
            posts_.push_back({{"score", score}, {"ok", is2xx(status)}});
            finish(is2xx(status));
            return true;
        };
    } else if (kind == "name" && entry.contains("name") && entry["name"].is_string()) {
        const std::string name = entry["name"].get<std::string>();
        c.request = {"PATCH", "/api/v1/me", nlohmann::json{{"name", name}}.dump(), ""};
        c.answer = [this, finish](int status, const nlohmann::json& body) {
            if (status == 200 && !takeMe(body)) return false;
            // A name the server refuses: the one it has stays.
            if (!is2xx(status) && !nameWaits()) keepName(serverName_);
            finish(is2xx(status));
            return true;
        };
    } else {
        // Not an entry this client writes: dropped at the first answer.
        c.request = {"GET", "/healthz", "", ""};
        c.answer = [](int, const nlohmann::json&) { return true; };
    }
    return c;
}

bool OnlineGameServicesClient::takeMe(const nlohmann::json& me) {
    if (!me.is_object() || !me.contains("achievements") || !me["achievements"].is_array()) return false;
    held_.clear();
    for (const auto& id : me["achievements"])
        if (id.is_string()) held_.insert(id.get<std::string>());
    persistHeld();
    if (isInt(me, "player") && me["player"] != playerId_) {
        playerId_ = me["player"].get<std::int64_t>();
        store_.setString(kPlayerKey, std::to_string(playerId_));
    }
    // The server's name is the player's, renamed on another device or not;
    // a rename waiting to be sent is newer.
    if (me.contains("name") && me["name"].is_string()) {
        serverName_ = me["name"].get<std::string>();
        if (!nameWaits()) keepName(serverName_);
    }
    best_ = me.value("best", nlohmann::json());
    rank_ = me.value("rank", nlohmann::json());
    return true;
}

void OnlineGameServicesClient::persistQueue() {
    nlohmann::json queue = nlohmann::json::array();
    for (const Call& c : calls_)
        if (!c.entry.is_null()) queue.push_back(c.entry);
    store_.setString(kQueueKey, queue.dump());
    store_.commit();
}

void OnlineGameServicesClient::persistHeld() {
    store_.setString(kHeldKey, nlohmann::json(held_).dump());
    store_.commit();
}

bool OnlineGameServicesClient::queued(const std::string& id) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.entry.is_object() && c.entry.value("kind", "") == "achievement" &&
               c.entry.value("id", "") == id;
    });
}

void OnlineGameServicesClient::authenticate(std::function<void(SignInStatus)> onResult) {
    if (signedIn_) {
        later([onResult = std::move(onResult)] {
            if (onResult) onResult(SignInStatus::Success);
        });
        return;
    }
    signInWanted_ = true;
    retryAt_ = 0;
    signInHandlers_.push_back(std::move(onResult));
}

void OnlineGameServicesClient::activate() {
    activated_ = true;
}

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
            store_.setString(kLeaderboardKey, body.dump());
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

void OnlineGameServicesClient::uploadSave(const nlohmann::json& keys,
                                          std::function<void(const CloudSaveResult&)> done) {
    // Two uploads in a row: the second goes over the version the first made.
    putSave(keys, std::nullopt, std::move(done));
}

void OnlineGameServicesClient::replaceCloudSave(const nlohmann::json& keys, std::int64_t cloudVersion,
                                                std::function<void(const CloudSaveResult&)> done) {
    putSave(keys, cloudVersion, std::move(done));
}

void OnlineGameServicesClient::adoptCloudSave(std::int64_t cloudVersion, const nlohmann::json& keys) {
    saveVersion_ = cloudVersion;
    syncedKeys_ = keys;
    store_.setString(kSaveVersionKey, std::to_string(saveVersion_));
    store_.setString(kSyncedKeysKey, keys.dump());
    store_.commit();
}

void OnlineGameServicesClient::fetchSave(std::function<void(const CloudSaveResult&)> done) {
    auto finish = std::make_shared<std::function<void(const CloudSaveResult&)>>(std::move(done));
    auto result = [finish](CloudSaveResult::Kind kind, nlohmann::json cloud = nlohmann::json::object(),
                           std::int64_t v = 0) {
        if (*finish) std::exchange(*finish, nullptr)(CloudSaveResult{kind, std::move(cloud), v});
    };
    if (unreachable()) {
        later([result] { result(CloudSaveResult::Kind::Offline); });
        return;
    }
    Call c;
    c.request = {"GET", "/api/v1/save", "", ""};
    c.unanswered = [result] { result(CloudSaveResult::Kind::Offline); };
    c.answer = [result](int status, const nlohmann::json& saved) {
        if (status == 404) {
            result(CloudSaveResult::Kind::None);
            return true;
        }
        if (status != 200) {
            result(CloudSaveResult::Kind::Failed);
            return true;
        }
        if (!isInt(saved, "version") || !saved.contains("keys") || !saved["keys"].is_object()) return false;
        result(CloudSaveResult::Kind::Fetched, saved["keys"], saved["version"].get<std::int64_t>());
        return true;
    };
    enqueue(std::move(c));
}

void OnlineGameServicesClient::uploadSaveNow(const nlohmann::json& keys) {
    if (!signedIn_ || token_.empty()) return;
    ++leaving_;
    std::weak_ptr<bool> alive = alive_;
    HttpRequest request{"PUT", "/api/v1/save",
                        nlohmann::json{{"version", saveVersion_}, {"keys", keys}, {"staleOk", true}}.dump(),
                        token_};
    transport_->send(std::move(request), [this, alive, keys](HttpResponse r) {
        if (!alive.lock()) return;
        --leaving_;
        // A refusal (another device uploaded since) is for the next start to settle.
        nlohmann::json body = parse(r.body);
        if (r.status == 200 && !stale(body) && isInt(body, "version"))
            adoptCloudSave(body["version"].get<std::int64_t>(), keys);
    });
}

void OnlineGameServicesClient::settle(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (leaving_ > 0 && std::chrono::steady_clock::now() < deadline) {
        transport_->poll();
        if (leaving_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void OnlineGameServicesClient::putSave(const nlohmann::json& keys, std::optional<std::int64_t> version,
                                       std::function<void(const CloudSaveResult&)> done) {
    auto finish = std::make_shared<std::function<void(const CloudSaveResult&)>>(std::move(done));
    auto result = [finish](CloudSaveResult::Kind kind, nlohmann::json cloud = nlohmann::json::object(),
                           std::int64_t v = 0) {
        if (*finish) std::exchange(*finish, nullptr)(CloudSaveResult{kind, std::move(cloud), v});
    };
    if (unreachable()) {
        later([result] { result(CloudSaveResult::Kind::Offline); });
        return;
    }
    Call c;
    c.make = [this, keys, version] {
        return HttpRequest{
            "PUT", "/api/v1/save",
            nlohmann::json{{"version", version.value_or(saveVersion_)}, {"keys", keys}, {"staleOk", true}}
                .dump(),
            ""};
    };
    c.unanswered = [result] { result(CloudSaveResult::Kind::Offline); };
    c.answer = [this, keys, result](int status, const nlohmann::json& body) {
        if (status == 200 && !stale(body)) {
            if (!isInt(body, "version")) return false;
            adoptCloudSave(body["version"].get<std::int64_t>(), keys);
            result(CloudSaveResult::Kind::Uploaded);
            return true;
        }
        if (status != 409 && status != 200) {
            result(CloudSaveResult::Kind::Failed);
            return true;
        }
        // Another device uploaded since: fetch its copy so the player can choose.
        Call get;
        get.request = {"GET", "/api/v1/save", "", ""};
        get.unanswered = [result] { result(CloudSaveResult::Kind::Offline); };
        get.answer = [this, keys, result](int st, const nlohmann::json& saved) {
            if (st == 404) {
                // Nothing stored after all: this device's game goes up as the first.
                putSave(keys, 0,
                        [result](const CloudSaveResult& r) { result(r.kind, r.cloudKeys, r.cloudVersion); });
                return true;
            }
            if (st != 200) {
                result(CloudSaveResult::Kind::Failed);
                return true;
            }
            if (!isInt(saved, "version") || !saved.contains("keys") || !saved["keys"].is_object())
                return false;
            result(CloudSaveResult::Kind::Conflict, saved["keys"], saved["version"].get<std::int64_t>());
            return true;
        };
        calls_.push_front(std::move(get));
        return true;
    };
    enqueue(std::move(c));
}

bool OnlineGameServicesClient::nameWaits() const {
    return std::any_of(calls_.begin(), calls_.end(), [](const Call& c) {
        return c.entry.is_object() && c.entry.value("kind", "") == "name";
    });
}

void OnlineGameServicesClient::keepName(const std::string& name) {
    if (name == player_) return;
    player_ = name;
    store_.setString(kNameKey, player_);
    store_.commit();
}

void OnlineGameServicesClient::rename(const std::string& name, std::function<void(bool)> done) {
    // One waiting name is enough: a newer one replaces it. The name is the
    // player's at once and goes to the server when it answers.
    const auto first = calls_.begin() + (busy_ && signedIn_ && !calls_.empty() ? 1 : 0);
    for (auto it = first; it != calls_.end();)
        if (it->entry.is_object() && it->entry.value("kind", "") == "name") {
            if (it->unanswered) later(std::move(it->unanswered));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    keepName(name);
    enqueue(queuedCall({{"kind", "name"}, {"name", name}}, std::move(done)));
}

void OnlineGameServicesClient::requestLinkCode(std::function<void(std::optional<LinkCode>)> done) {
    auto finish = std::make_shared<std::function<void(std::optional<LinkCode>)>>(std::move(done));
    auto result = [finish](std::optional<LinkCode> code) {
        if (*finish) std::exchange(*finish, nullptr)(std::move(code));
    };
    if (unreachable()) {
        later([result] { result(std::nullopt); });
        return;
    }
    Call c;
    c.request = {"POST", "/api/v1/link-codes", "", ""};
    c.unanswered = [result] { result(std::nullopt); };
    c.answer = [this, result](int status, const nlohmann::json& body) {
        if (status == 201) {
            if (!body.contains("code") || !body["code"].is_string() || !isInt(body, "expires")) return false;
            LinkCode code{body["code"].get<std::string>(),
                          engine_.clock().preciseTime() + body["expires"].get<double>()};
            linkCode_ = {{"code", code.code}, {"expiresAt", code.expiresAt}};
            result(std::move(code));
        } else {
            result(std::nullopt);
        }
        return true;
    };
    enqueue(std::move(c));
}

void OnlineGameServicesClient::link(const std::string& code, std::function<void(LinkResult)> done) {
    auto finish = std::make_shared<std::function<void(LinkResult)>>(std::move(done));
    auto result = [this, finish](LinkResult r) {
        static constexpr const char* kNames[] = {"linked", "wrong code", "too many tries", "offline"};
        link_ = kNames[static_cast<int>(r)];
        if (*finish) std::exchange(*finish, nullptr)(r);
    };
    link_ = "waiting";
    Call c;
    c.anonymous = true;
    c.request = {"POST", "/api/v1/devices", nlohmann::json{{"code", code}, {"name", deviceName}}.dump(), ""};
    c.unanswered = [result] { result(LinkResult::Offline); };
    c.answer = [this, result](int status, const nlohmann::json& body) {
        if (status == 201) {
            if (!body.contains("token") || !body["token"].is_string() || !isInt(body, "player")) return false;
            takeLinkedPlayer(body["token"].get<std::string>(), body["player"].get<std::int64_t>());
            result(LinkResult::Linked);
        } else {
            result(status == 429 ? LinkResult::TooManyTries : LinkResult::WrongCode);
        }
        return true;
    };
    // Ahead of what waits, and at once: the player is looking at the screen.
    calls_.push_front(std::move(c));
    retryAt_ = 0;
}

void OnlineGameServicesClient::takeLinkedPlayer(const std::string& token, std::int64_t player) {
    // This device is now one of that player's: its name, achievements and
    // cloud save come from the sign-in that follows. Reports still waiting
    // go to that player.
    forgetPlayer();
    token_ = token;
    playerId_ = player;
    store_.setString(kTokenKey, token_);
    store_.setString(kPlayerKey, std::to_string(playerId_));
    store_.commit();
    signedOut_ = false;
    signedIn_ = false;
    signInFailed_ = false;
    signInWanted_ = true;
    devices_ = nullptr;
    linkCode_ = nullptr;
    retryAt_ = 0;
    backoff_ = kFirstRetry;
}

void OnlineGameServicesClient::listDevices(std::function<void(std::optional<std::vector<DeviceInfo>>)> done) {
    auto finish =
        std::make_shared<std::function<void(std::optional<std::vector<DeviceInfo>>)>>(std::move(done));
    auto result = [finish](std::optional<std::vector<DeviceInfo>> list) {
        if (*finish) std::exchange(*finish, nullptr)(std::move(list));
    };
    if (unreachable()) {
        later([result] { result(std::nullopt); });
        return;
    }
    Call c;
    c.request = {"GET", "/api/v1/devices", "", ""};
    c.unanswered = [result] { result(std::nullopt); };
    c.answer = [this, result](int status, const nlohmann::json& body) {
        if (status != 200) {
            result(std::nullopt);
            return true;
        }
        if (!body.contains("devices") || !body["devices"].is_array()) return false;
        std::vector<DeviceInfo> list;
        for (const auto& d : body["devices"]) {
            if (!isInt(d, "id") || !d.contains("name") || !d["name"].is_string() || !isInt(d, "created") ||
                !isInt(d, "lastSeen") || !d.contains("current") || !d["current"].is_boolean())
                return false;
            list.push_back({d["id"].get<std::int64_t>(), d["name"].get<std::string>(),
                            d["created"].get<std::int64_t>(), d["lastSeen"].get<std::int64_t>(),
                            d["current"].get<bool>()});
        }
        devices_ = body["devices"];
        result(std::move(list));
        return true;
    };
    enqueue(std::move(c));
}

void OnlineGameServicesClient::signOutDevice(std::int64_t id, std::function<void(bool)> done) {
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto result = [finish](bool ok) {
        if (*finish) std::exchange(*finish, nullptr)(ok);
    };
    if (unreachable()) {
        later([result] { result(false); });
        return;
    }
    Call c;
    c.request = {"DELETE", "/api/v1/devices/" + std::to_string(id), "", ""};
    c.unanswered = [result] { result(false); };
    c.answer = [this, id, result](int status, const nlohmann::json&) {
        if (status == 204 && devices_.is_array()) {
            nlohmann::json kept = nlohmann::json::array();
            for (const auto& d : devices_)
                if (!(isInt(d, "id") && d["id"] == id)) kept.push_back(d);
            devices_ = std::move(kept);
        }
        result(status == 204);
        return true;
    };
    enqueue(std::move(c));
}

nlohmann::json OnlineGameServicesClient::state() const {
    nlohmann::json queue = nlohmann::json::array();
    for (const Call& c : calls_)
        if (!c.entry.is_null()) queue.push_back(c.entry);
    return {{"signedIn", signedIn_},
            {"online", online_},
            {"player", player_},
            {"queue", queue},
            {"earned", held_},
            {"best", best_},
            {"rank", rank_},
            {"reports", reports_},
            {"posts", posts_},
            {"screen", screen_.which()},
            {"saveVersion", saveVersion_},
            {"name", player_},
            {"playerId", playerId_ ? nlohmann::json(playerId_) : nlohmann::json()},
            {"signedOut", signedOut_},
            {"linkCode", linkCode_.is_object() ? linkCode_["code"] : nlohmann::json()},
            {"link", link_},
            {"devices", devices_}};
}

} // namespace roadside::online
