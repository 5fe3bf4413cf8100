// The online client's cloud save: uploads (queued and at the game's end), the
// cloud's copy fetched, a stale upload told as the question which game to keep.
#include "backends/online/OnlineGameServicesClient.h"

#include "backends/online/ClientKeys.h"
#include "backends/online/ServerReply.h"
#include "platform/Engine.h"

#include <chrono>
#include <optional>
#include <thread>

namespace roadside::online {

using reply::is2xx;
using reply::isInt;
using reply::parse;
using reply::stale;

namespace {

// The caller's handler, run at most once however many paths answer.
auto answerOnce(std::function<void(const CloudSaveResult&)> done) {
    // Shared because the returned function is copied into both unanswered and answer, and every
    // copy must see that the handler has been used.
    auto finish = std::make_shared<std::function<void(const CloudSaveResult&)>>(std::move(done));
    return [finish](CloudSaveResult::Kind kind, nlohmann::json cloud = nlohmann::json::object(),
                    std::int64_t v = 0) {
        if (*finish) std::exchange(*finish, nullptr)(CloudSaveResult{kind, std::move(cloud), v});
    };
}

} // namespace

void OnlineGameServicesClient::uploadSave(const nlohmann::json& keys,
                                          std::function<void(const CloudSaveResult&)> done) {
    // Two uploads in a row: the second goes over the version the first made.
    putSave(keys, std::nullopt, std::move(done));
}

// Sends the version passed in, not saveVersion_, so the upload goes over the cloud copy the caller
// names.
void OnlineGameServicesClient::replaceCloudSave(const nlohmann::json& keys, std::int64_t cloudVersion,
                                                std::function<void(const CloudSaveResult&)> done) {
    putSave(keys, cloudVersion, std::move(done));
}

// Version and keys describe the same sync and are stored in one commit; the version is what the
// next uploadSave() sends.
void OnlineGameServicesClient::adoptCloudSave(std::int64_t cloudVersion, const nlohmann::json& keys) {
    saveVersion_ = cloudVersion;
    syncedKeys_ = keys;
    store_.setString(clientKeys::kSaveVersion, std::to_string(saveVersion_));
    store_.setString(clientKeys::kSyncedKeys, keys.dump());
    store_.commit();
}

// Reads only: saveVersion_ stays as it was until adoptCloudSave() is called with the fetched copy.
// A 404 means there is no save and gives None, other refusals give Failed, and no usable answer
// gives Offline.
void OnlineGameServicesClient::fetchSave(std::function<void(const CloudSaveResult&)> done) {
    auto result = answerOnce(std::move(done));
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

// Goes round calls_, which pump() serves only at a frame's start: this sends at once and counts
// itself in leaving_ so settle() can wait for it. Does nothing when not signed in.
void OnlineGameServicesClient::uploadSaveNow(const nlohmann::json& keys) {
    if (!signedIn_ || token_.empty()) return;
    ++leaving_;
    // The handler captures this, so it checks that the client still exists before touching a
    // member.
    std::weak_ptr<bool> alive = alive_;
    HttpRequest request{"PUT", "/api/v1/save",
                        nlohmann::json{{"version", saveVersion_}, {"keys", keys}, {"staleOk", true}}.dump(),
                        token_};
    transport_->send(std::move(request), [this, alive, keys](HttpResponse r) {
        if (!alive.lock()) return;
        --leaving_;
        // A refusal (another device uploaded since) is for the next start to settle.
        nlohmann::json body = parse(r.body);
        // A 200 may still carry the stale mark, so the version is adopted only when the upload was
        // taken.
        if (r.status == 200 && !stale(body) && isInt(body, "version"))
            adoptCloudSave(body["version"].get<std::int64_t>(), keys);
    });
}

// Blocks until leaving_ is zero or the time has passed, while poll() runs the handlers that lower
// leaving_. pump() is not called, so waiting calls stay unsent. With nothing leaving, or zero
// seconds, it returns at once.
void OnlineGameServicesClient::settle(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (leaving_ > 0 && std::chrono::steady_clock::now() < deadline) {
        transport_->poll();
        if (leaving_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void OnlineGameServicesClient::putSave(const nlohmann::json& keys, std::optional<std::int64_t> version,
                                       std::function<void(const CloudSaveResult&)> done) {
    auto result = answerOnce(std::move(done));
    if (unreachable()) {
        later([result] { result(CloudSaveResult::Kind::Offline); });
        return;
    }
    Call c;
    // Built when pump() sends it, not now, so saveVersion_ is current. Two uploads asked for at
    // version 4: the first is answered with 5, which is adopted, and the second then sends 5. A
    // version given by the caller is used as it is.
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
        // A 200 that gets this far is a stale reply and is handled like a 409; other statuses,
        // such as 413, are plain failures.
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
        // Goes ahead of the waiting calls. The caller has heard nothing yet: its handler waits for
        // this fetch, which gives Conflict with the cloud's copy, or Offline if no usable answer
        // comes.
        calls_.push_front(std::move(get));
        return true;
    };
    enqueue(std::move(c));
}

} // namespace roadside::online
