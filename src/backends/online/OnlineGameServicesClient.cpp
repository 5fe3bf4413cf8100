/*
 * Runs a queue of server calls one at a time from the frame loop, signing the device in first.
 * Each frame, frameStart() runs deferred handlers, polls the transport and lets pump() send the
 * next request; answered() then takes the front of calls_ and gives the reply to that call's
 * answer function. busy_ marks the request under way, and retryAt_ with backoff_ holds off the
 * next after a failure. Calls with an entry are kept in the store and outlast failed sign-ins and
 * restarts; those without one fall back through unanswered.
 */
#include "backends/online/OnlineGameServicesClient.h"

#include "backends/online/ClientKeys.h"
#include "backends/online/DriverName.h"
#include "backends/online/ServerReply.h"
#include "platform/Engine.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace roadside::online {

using reply::is2xx;
using reply::isInt;
using reply::parse;
using reply::stale;

namespace {

// The whole text must be one number that fits: "12" gives 12, while "12x", an empty text or an
// overflow gives 0, which stands for no player or no synced version.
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
    player_ = store_.getString(clientKeys::kName, "");
    if (player_.empty()) player_ = playerName.empty() ? newDriverName() : std::move(playerName);
    // The name to return to if a rename is refused; takeMe() replaces it with the server's own.
    serverName_ = player_;
    token_ = store_.getString(clientKeys::kToken, "");
    playerId_ = parseInt64(store_.getString(clientKeys::kPlayer, "0"));
    saveVersion_ = parseInt64(store_.getString(clientKeys::kSaveVersion, "0"));
    syncedKeys_ = parse(store_.getString(clientKeys::kSyncedKeys, ""));
    if (!syncedKeys_.is_object()) syncedKeys_ = nullptr;
    // What the store holds was written by this client; anything else in it
    // (a damaged file) is dropped, entry by entry.
    nlohmann::json queue = parse(store_.getString(clientKeys::kQueue, "[]"));
    // Stored reports are rebuilt by the same queuedCall() as new ones, without a handler, since
    // the caller that asked is gone.
    if (queue.is_array())
        for (const auto& entry : queue)
            if (entry.is_object()) enqueue(queuedCall(entry, nullptr));
    nlohmann::json held = parse(store_.getString(clientKeys::kHeld, "[]"));
    if (held.is_array())
        for (const auto& id : held)
            if (id.is_string()) held_.insert(id.get<std::string>());
    leaderboard_ = parse(store_.getString(clientKeys::kLeaderboard, "{}"));
    if (!leaderboard_.is_object()) leaderboard_ = nlohmann::json::object();
    // The engine holds these hooks and the client may be destroyed first; once alive_ is gone they
    // do nothing.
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
    // Moved out before running, so work a handler adds to due_ waits for the next frame and cannot
    // disturb this loop.
    auto due = std::move(due_);
    due_.clear();
    for (auto& f : due)
        f();
    // Polling first lets a reply clear busy_, so pump() can send the next request in the same
    // frame.
    transport_->poll();
    pump();
}

// Sends at most one request and leaves its call at the front of calls_ until answered() removes
// it. An anonymous front call goes even when no sign-in is wanted; the others wait until the
// device is signed in.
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
    // The token goes on a copy, so a call sent again after a new sign-in carries the token of that
    // time.
    request.token = token_;
    transport_->send(std::move(request), [this](HttpResponse r) { answered(std::move(r)); });
}

void OnlineGameServicesClient::goOffline() {
    // Logged when contact is lost or at the first failure of a run, not on each retry.
    if (online_ || backoff_ == kFirstRetry) engine_.log().write("online services: no answer from the server");
    online_ = false;
    // The wait is set before doubling: with backoff_ at 4, the next try is 4 away and the one
    // after that 8, up to kMaxRetry.
    retryAt_ = engine_.clock().preciseTime() + backoff_;
    backoff_ = std::min(backoff_ * 2, kMaxRetry);
}

void OnlineGameServicesClient::signedInAs(SignInStatus status) {
    // Moved out first, so a handler that calls authenticate() adds to a fresh list, not the one
    // being walked.
    auto handlers = std::move(signInHandlers_);
    signInHandlers_.clear();
    for (auto& h : handlers)
        if (h) h(status);
}

// The flags are set before any handler runs, so unreachable() is already true if a fallback or
// sign-in handler asks for more. Queued reports stay, and pump() holds them until a new sign-in.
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
    store_.setString(clientKeys::kSyncedKeys, "");
    store_.setString(clientKeys::kToken, "");
    store_.setString(clientKeys::kPlayer, "0");
    store_.setString(clientKeys::kSaveVersion, "0");
    // Its commit also covers the four values set above.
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
        // An empty token is not accepted: signIn() reads an empty token_ as having no player and
        // would create another.
        const bool created = creating && status == 201 && body.is_object() && body.contains("token") &&
                             body["token"].is_string() && !body["token"].get<std::string>().empty();
        const bool known = !creating && status == 200 && takeMe(body);
        if (created) {
            token_ = body["token"].get<std::string>();
            playerId_ = isInt(body, "player") ? body["player"].get<std::int64_t>() : 0;
            serverName_ = player_;
            store_.setString(clientKeys::kToken, token_);
            store_.setString(clientKeys::kPlayer, std::to_string(playerId_));
            store_.setString(clientKeys::kName, player_);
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
    // No failure is reported here: busy_ is clear and signInWanted_ still set, so pump() tries
    // again with the new name. renamed_ allows this once; a second 400 counts as a refusal.
    if (creating && status == 400 && !renamed_) {
        // A name the server refuses: a new driver's name instead.
        renamed_ = true;
        player_ = newDriverName();
        return;
    }
    // A 403 stops the attempts, while 0, 408, 429 and 503 go to goOffline() and are tried again
    // after the backoff.
    const bool refused = status >= 400 && status < 500 && status != 408 && status != 429;
    if (refused) {
        engine_.log().write("online services: sign-in refused (HTTP " + std::to_string(status) + ")");
        signInWanted_ = false; // asking again would be refused again
    } else {
        goOffline();
    }
    // Makes unreachable() true, so new calls fall back at once even while sign-in is retried.
    signInFailed_ = true;
    dropWaitingCalls();
    signedInAs(SignInStatus::Failed);
}

void OnlineGameServicesClient::answered(HttpResponse r) {
    busy_ = false;
    if (calls_.empty()) return;
    // Taken off before its answer runs, so that function can push a follow-up call to the front.
    Call call = std::move(calls_.front());
    calls_.pop_front();
    const int status = r.status;
    if (status == 401 && !call.anonymous) {
        // Reports wait for a sign-in; anything else falls back now.
        if (!call.entry.is_null())
            calls_.push_front(std::move(call));
        else if (call.unanswered)
            later(std::move(call.unanswered));
        // A report is back in calls_ by now, so the drop inside signedOut() keeps it.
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
        // A report's caller hears false here though the report stays queued; emptying unanswered
        // keeps it from running again on a later try.
        if (call.unanswered) std::exchange(call.unanswered, nullptr)();
        // A queued report waits for the server; anything else is given up.
        if (!call.entry.is_null()) calls_.push_front(std::move(call));
        return;
    }
    online_ = true;
    backoff_ = kFirstRetry;
    // Only now does an answered report leave the stored queue; if the game quits while it is under
    // way, it is sent again after the next start.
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
    // calls_ is whole again before the fallbacks run, since they may add calls.
    calls_ = std::move(keep);
    for (auto& f : fallbacks)
        f();
}

// False while a wanted sign-in has not failed yet, so calls made then wait in the queue instead of
// falling back.
bool OnlineGameServicesClient::unreachable() const {
    return !signedIn_ && (signInFailed_ || !signInWanted_);
}

void OnlineGameServicesClient::enqueue(Call call) {
    const bool lasting = !call.entry.is_null();
    calls_.push_back(std::move(call));
    if (lasting) persistQueue();
}

// Turns a new or stored entry into a call that can be sent. A refusal that answered() lets
// through, such as 404, finishes with false and ends the report; only an unusable reply leaves it
// queued.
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
    // An id the catalog does not have falls through to the last branch.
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
                // Without both numbers the reply is unusable, and the score stays queued for
                // another try.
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

// Checks before clearing, so a malformed reply leaves held_ alone and returns false. Otherwise the
// server's list replaces held_ completely, dropping ids it does not have.
bool OnlineGameServicesClient::takeMe(const nlohmann::json& me) {
    if (!me.is_object() || !me.contains("achievements") || !me["achievements"].is_array()) return false;
    held_.clear();
    for (const auto& id : me["achievements"])
        if (id.is_string()) held_.insert(id.get<std::string>());
    persistHeld();
    if (isInt(me, "player") && me["player"] != playerId_) {
        playerId_ = me["player"].get<std::int64_t>();
        store_.setString(clientKeys::kPlayer, std::to_string(playerId_));
    }
    // The server's name is the player's, renamed on another device or not;
    // a rename waiting to be sent is newer.
    if (me.contains("name") && me["name"].is_string()) {
        serverName_ = me["name"].get<std::string>();
        if (!nameWaits()) keepName(serverName_);
    }
    // Both become null when the server sends none, so an earlier player's values do not linger.
    best_ = me.value("best", nlohmann::json());
    rank_ = me.value("rank", nlohmann::json());
    return true;
}

// Includes a report under way, which stays in calls_ until it is answered.
void OnlineGameServicesClient::persistQueue() {
    nlohmann::json queue = nlohmann::json::array();
    for (const Call& c : calls_)
        if (!c.entry.is_null()) queue.push_back(c.entry);
    store_.setString(clientKeys::kQueue, queue.dump());
    store_.commit();
}

void OnlineGameServicesClient::persistHeld() {
    store_.setString(clientKeys::kHeld, nlohmann::json(held_).dump());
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
        // Goes through later(), so the handler does not run inside this call.
        later([onResult = std::move(onResult)] {
            if (onResult) onResult(SignInStatus::Success);
        });
        return;
    }
    signInWanted_ = true;
    // Lets the next pump() ask at once instead of waiting out a backoff.
    retryAt_ = 0;
    signInHandlers_.push_back(std::move(onResult));
}

void OnlineGameServicesClient::activate() {
    activated_ = true;
}

nlohmann::json OnlineGameServicesClient::state() const {
    nlohmann::json queue = nlohmann::json::array();
    for (const Call& c : calls_)
        if (!c.entry.is_null()) queue.push_back(c.entry);
    // A playerId_ of 0 is shown as null, and only the code of linkCode_ is given, without its
    // expiry.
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
