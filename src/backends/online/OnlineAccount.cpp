// The online client's player account: the name, link codes, linking this
// device to another's player, and the player's devices.
#include "backends/online/OnlineGameServicesClient.h"

#include "backends/online/ClientKeys.h"
#include "backends/online/ServerReply.h"
#include "platform/Engine.h"

#include <optional>

namespace roadside::online {

using reply::is2xx;
using reply::isInt;
using reply::parse;
using reply::stale;

// answered() takes a call off the queue before running its answer, so a rename being answered does
// not count itself, while one sent but unanswered does. is_object() is tested first because
// value() throws on the null entry of a call that is not a queued report.
bool OnlineGameServicesClient::nameWaits() const {
    return std::any_of(calls_.begin(), calls_.end(), [](const Call& c) {
        return c.entry.is_object() && c.entry.value("kind", "") == "name";
    });
}

// An unchanged name returns early, so the store is written only on a real change.
void OnlineGameServicesClient::keepName(const std::string& name) {
    if (name == player_) return;
    player_ = name;
    store_.setString(clientKeys::kName, player_);
    store_.commit();
}

void OnlineGameServicesClient::rename(const std::string& name, std::function<void(bool)> done) {
    // One waiting name is enough: a newer one replaces it. The name is the
    // player's at once and goes to the server when it answers.
    const auto first = calls_.begin() + (busy_ && signedIn_ && !calls_.empty() ? 1 : 0);
    // The front call is skipped when it is already sent, since its reply will be matched to the
    // front. With "A" under way and "B" waiting, renaming to "C" removes B and leaves A, C. While
    // not signed in, the request under way is the sign-in or an anonymous call, so a waiting name
    // at the front can go too.
    for (auto it = first; it != calls_.end();)
        if (it->entry.is_object() && it->entry.value("kind", "") == "name") {
            // The replaced rename's caller hears false through later(), not here, where a handler
            // calling back in could change calls_ under the iterator.
            if (it->unanswered) later(std::move(it->unanswered));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    keepName(name);
    enqueue(queuedCall({{"kind", "name"}, {"name", name}}, std::move(done)));
}

void OnlineGameServicesClient::requestLinkCode(std::function<void(std::optional<LinkCode>)> done) {
    // The answer and the fallback share this one handler, and it is emptied before it is called,
    // so only the first of them runs it.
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
            // Returning false tells answered() the reply is unusable: the client goes offline and
            // the fallback gives the caller nullopt.
            if (!body.contains("code") || !body["code"].is_string() || !isInt(body, "expires")) return false;
            // The reply's expires is a time left, added to the engine clock: 600 received at 50.0
            // gives expiresAt 650.0.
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
        // Indexed by the enum's value, so the names must stay in the order LinkResult declares.
        static constexpr const char* kNames[] = {"linked", "wrong code", "too many tries", "offline"};
        link_ = kNames[static_cast<int>(r)];
        if (*finish) std::exchange(*finish, nullptr)(r);
    };
    link_ = "waiting";
    Call c;
    // Lets pump() send this without a token and before any sign-in, and lets answered() pass a 401
    // or 429 to the answer below instead of signing out or backing off.
    c.anonymous = true;
    c.request = {"POST", "/api/v1/devices", nlohmann::json{{"code", code}, {"name", deviceName}}.dump(), ""};
    c.unanswered = [result] { result(LinkResult::Offline); };
    c.answer = [this, result](int status, const nlohmann::json& body) {
        if (status == 201) {
            if (!body.contains("token") || !body["token"].is_string() || !isInt(body, "player")) return false;
            // The player is switched first, so the caller's handler runs with the new one in
            // place.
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
    // Set after forgetPlayer(), which blanks the same fields and their stored copies.
    token_ = token;
    playerId_ = player;
    store_.setString(clientKeys::kToken, token_);
    store_.setString(clientKeys::kPlayer, std::to_string(playerId_));
    store_.commit();
    // With a token set, signedIn_ false and signInWanted_ true, the next pump() signs in as this
    // player.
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
        // A refusal is still an answer: returning true keeps the client online.
        if (status != 200) {
            result(std::nullopt);
            return true;
        }
        if (!body.contains("devices") || !body["devices"].is_array()) return false;
        std::vector<DeviceInfo> list;
        for (const auto& d : body["devices"]) {
            // One entry with a missing or mistyped field rejects the whole list, so the caller
            // does not get a partial one.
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
        // devices_ is null after a sign-out or a link, until a list is fetched; there is then
        // nothing to trim, but a 204 still reports true.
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

} // namespace roadside::online
