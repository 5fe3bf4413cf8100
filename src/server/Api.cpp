/*
 * Answers the game-services requests by matching path and method in route, which either returns a
 * Reply or throws. handle turns a thrown Refusal into the reply it carries and a StorageError into
 * a 503, so a helper can end a request from any depth. Routes that change an existing player's
 * data open a write transaction, authenticate inside it, validate the input and commit last. A
 * refusal thrown before the commit therefore leaves the transaction uncommitted.
 */
#include "server/Api.h"

#include "server/AchievementIds.h"
#include "server/PlayerName.h"
#include "server/Token.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <limits>

namespace roadside::server {

namespace {

using nlohmann::json;

constexpr std::string_view kPrefix = "/api/v1/";
constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 100;
constexpr std::size_t kMaxSaveKey = 128;

// A failure decided on the way: becomes the reply as it is.
struct Refusal {
    Reply reply;
};

[[noreturn]] void refuse(int status, std::string_view message) {
    throw Refusal{Reply::error(status, message)};
}

json parseBody(const Request& r) {
    // The false turns parse exceptions off: bad text comes back as a discarded value, which
    // becomes a 400 here.
    json j = json::parse(r.body, nullptr, false);
    if (j.is_discarded()) refuse(400, "malformed JSON");
    if (!j.is_object()) refuse(400, "expected a JSON object");
    return j;
}

// An integer member that fits in 64 signed bits.
std::int64_t int64Member(const json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer())
        refuse(400, std::string("\"") + name + "\" must be an integer");
    // The parser keeps non-negative integers as unsigned, so 9223372036854775808 passes the
    // integer test above but would not fit the signed result. A value such as 1.0 is a float and
    // is refused earlier.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        refuse(400, std::string("\"") + name + "\" is out of range");
    return it->get<std::int64_t>();
}

json standingJson(const std::optional<Standing>& s, const char* scoreName) {
    // A player without a standing gets both members as null, so the shape of the reply stays the
    // same.
    return {{scoreName, s ? json(s->best) : json(nullptr)}, {"rank", s ? json(s->rank) : json(nullptr)}};
}

Reply methodNotAllowed(std::string_view allow) {
    return Reply::error(405, "method not allowed").header("Allow", std::string(allow));
}

} // namespace

bool Api::owns(std::string_view path) {
    // The slash keeps a path like "/apix" out. "/api" itself is owned but lacks the full prefix,
    // so route answers it with a 404.
    return path == "/healthz" || path == "/api" || path.substr(0, 5) == "/api/";
}

Reply Api::handle(const Request& request) {
    Reply reply;
    try {
        reply = route(request);
    } catch (const Refusal& r) {
        reply = r.reply;
    } catch (const StorageError& e) {
        std::fprintf(stderr, "storage: %s\n", e.what());
        reply = Reply::error(503, "storage unavailable");
    }
    // Set after the catches, so error replies carry it too.
    reply.header("Cache-Control", "no-store");
    return reply;
}

Reply Api::route(const Request& request) {
    const std::string_view path = request.path();
    const std::string& method = request.method;
    if (path == "/healthz") {
        if (method != "GET" && method != "HEAD") return methodNotAllowed("GET, HEAD");
        // An empty read transaction proves that storage answers; if it throws StorageError, handle
        // reports 503. This runs ahead of the address limit, so health probes do not use up any
        // allowance.
        storage_.begin(Access::Read)->commit();
        return Reply::json(200, {{"status", "ok"}});
    }
    if (!byAddress_.allow(request.client))
        return Reply::error(429, "too many requests")
            .header("Retry-After", std::to_string(byAddress_.retryAfterSeconds()));
    if (path.substr(0, kPrefix.size()) != kPrefix) return Reply::error(404, "not found");
    const std::string_view route = path.substr(kPrefix.size());

    // The player behind the bearer token, inside this request's transaction.
    auto authenticate = [&](Transaction& tx) {
        std::string token = bearerToken(request.authorization);
        if (token.empty()) refuse(401, "missing or malformed bearer token");
        std::string hash = hashToken(token);
        auto player = tx.playerByTokenHash(hash);
        if (!player || !sameHash(player->tokenHash, hash)) refuse(401, "unknown token");
        // Counted only once the token has proved to be known, so made-up tokens never reach this
        // limiter. The key is the hash, not the token itself.
        if (!byToken_.allow(hash))
            throw Refusal{Reply::error(429, "too many requests")
                              .header("Retry-After", std::to_string(byToken_.retryAfterSeconds()))};
        return *player;
    };

    if (route == "players") {
        if (method != "POST") return methodNotAllowed("POST");
        json body = parseBody(request);
        auto name = body.find("name");
        if (name == body.end() || !name->is_string()) refuse(400, "\"name\" must be a string");
        const auto& text = name->get_ref<const std::string&>();
        // The name is checked before the transaction begins, so a bad one costs no storage work.
        if (auto problem = checkPlayerName(text); !problem.empty()) refuse(400, problem);
        std::string token = newToken();
        auto tx = storage_.begin(Access::Write);
        // Storage is handed only the hash; the token itself goes out in this reply, and later
        // requests are matched by hashing what they send.
        std::int64_t id = tx->createPlayer(text, hashToken(token));
        tx->commit();
        return Reply::json(201, {{"player", id}, {"token", token}});
    }
    if (route == "scores") {
        if (method != "POST") return methodNotAllowed("POST");
        auto tx = storage_.begin(Access::Write);
        auto player = authenticate(*tx);
        // The body is parsed after authentication, so a bad token gets 401 even when the JSON is
        // broken too.
        std::int64_t score = int64Member(parseBody(request), "score");
        Standing s = tx->postScore(player.id, score);
        tx->commit();
        return Reply::json(200, {{"best", s.best}, {"rank", s.rank}});
    }
    if (route == "leaderboard") {
        if (method != "GET") return methodNotAllowed("GET");
        int limit = kDefaultLimit;
        if (auto text = request.queryValue("limit")) {
            long long v = 0;
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
            // The whole text must be consumed: "10x" stops early, an empty value gives an error
            // code, and 0 fails the lower bound.
            if (ec != std::errc() || end != text->data() + text->size() || v < 1)
                refuse(400, "\"limit\" must be a positive integer");
            // The cap is applied while still a long long, so the cast to int cannot overflow: 500
            // becomes 100.
            limit = static_cast<int>(std::min<long long>(v, kMaxLimit));
        }
        auto tx = storage_.begin(Access::Read);
        std::optional<PlayerRecord> me;
        // The token is optional here, but one that is sent must be valid: a bad one gives 401, not
        // the anonymous list.
        if (!request.authorization.empty()) me = authenticate(*tx);
        json entries = json::array();
        for (const auto& e : tx->leaderboard(limit))
            entries.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}});
        json reply = {{"entries", std::move(entries)}};
        if (me) {
            json mine = standingJson(tx->standing(me->id), "score");
            mine["name"] = me->name;
            reply["me"] = std::move(mine);
        }
        tx->commit();
        return Reply::json(200, reply);
    }
    // 13 is the length of "achievements/"; what follows it is the identifier, compared as sent,
    // without decoding.
    if (route.substr(0, 13) == "achievements/") {
        if (method != "PUT") return methodNotAllowed("PUT");
        std::string_view id = route.substr(13);
        auto tx = storage_.begin(Access::Write);
        auto player = authenticate(*tx);
        if (!knownAchievement(id)) refuse(404, "unknown achievement");
        tx->unlockAchievement(player.id, id);
        tx->commit();
        Reply r;
        r.status = 204;
        return r;
    }
    if (route == "me") {
        if (method != "GET") return methodNotAllowed("GET");
        auto tx = storage_.begin(Access::Read);
        auto player = authenticate(*tx);
        json reply = standingJson(tx->standing(player.id), "best");
        reply["player"] = player.id;
        reply["name"] = player.name;
        reply["achievements"] = tx->achievements(player.id);
        tx->commit();
        return Reply::json(200, reply);
    }
    if (route == "save") {
        if (method == "GET") {
            auto tx = storage_.begin(Access::Read);
            auto player = authenticate(*tx);
            auto save = tx->save(player.id);
            tx->commit();
            if (!save) refuse(404, "no save");
            json keys = json::parse(save->keys, nullptr, false);
            // Goes through handle's StorageError branch, so the client sees a 503 and the detail
            // only reaches stderr.
            if (keys.is_discarded()) throw StorageError("stored save is not JSON");
            return Reply::json(200, {{"version", save->version}, {"keys", std::move(keys)}});
        }
        if (method != "PUT") return methodNotAllowed("GET, PUT");
        auto tx = storage_.begin(Access::Write);
        auto player = authenticate(*tx);
        json body = parseBody(request);
        std::int64_t version = int64Member(body, "version");
        if (version < 0) refuse(400, "\"version\" must not be negative");
        auto keys = body.find("keys");
        if (keys == body.end() || !keys->is_object()) refuse(400, "\"keys\" must be an object");
        // The save stays flat: nested objects, arrays, booleans and null are refused. Key length
        // is counted in bytes, so a key of 128 passes and one of 129 does not.
        for (const auto& [key, value] : keys->items()) {
            if (key.empty() || key.size() > kMaxSaveKey)
                refuse(400, "a key of \"keys\" is empty or too long");
            if (!value.is_number() && !value.is_string())
                refuse(400, "values of \"keys\" must be numbers or strings");
        }
        SaveWrite w = tx->putSave(player.id, version, keys->dump());
        tx->commit();
        // A write that was not stored is answered with 409 and the version putSave reported, so
        // the client learns which one it conflicts with.
        if (!w.stored) return Reply::json(409, {{"error", "stale save"}, {"version", w.version}});
        return Reply::json(200, {{"version", w.version}});
    }
    return Reply::error(404, "not found");
}

} // namespace roadside::server
