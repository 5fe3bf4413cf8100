/*
 * Answers the game's HTTP requests for players, scores, achievements, devices and saves with JSON
 * replies. handle() calls route(), which matches the table, applies the address limit and runs the
 * handler. Handlers that need a player hash the bearer token first, then open a storage
 * transaction and call authenticate() inside it. A check that fails throws a Refusal, also from
 * within a transaction callback, and handle() turns it into the reply, so the storage has to let
 * such exceptions through.
 */
#include "server/Api.h"

#include "server/AchievementIds.h"
#include "server/JsonText.h"
#include "server/LinkCode.h"
#include "server/PlayerName.h"
#include "server/Token.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <limits>

namespace roadside::server {

namespace {

using nlohmann::json;

// Leaderboard rows when the query has no limit; a limit above kMaxLimit is lowered to it, not
// refused.
constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 100;
// Counted in bytes of the UTF-8 key, not in characters.
constexpr std::size_t kMaxSaveKey = 128;

// A failure decided on the way: becomes the reply as it is.
struct Refusal {
    // Kept whole, not as status and text, so that a 429 can carry its Retry-After header.
    Reply reply;
};

// Being noreturn, it lets callers use a checked value on the next line without an else branch.
[[noreturn]] void refuse(int status, std::string_view message) {
    throw Refusal{Reply::error(status, message)};
}

json parseBody(const Request& r) {
    // The false turns off the parser's exceptions: bad text gives a discarded value instead. A
    // parse_error would pass by both catches in handle().
    json j = json::parse(r.body, nullptr, false);
    if (j.is_discarded()) refuse(400, "malformed JSON");
    if (!j.is_object()) refuse(400, "expected a JSON object");
    return j;
}

// An integer member that fits in 64 signed bits.
std::int64_t int64Member(const json& j, const char* name) {
    auto it = j.find(name);
    // Whole numbers only: 5 passes, 5.0 is a floating-point value and is refused.
    if (it == j.end() || !it->is_number_integer())
        refuse(400, std::string("\"") + name + "\" must be an integer");
    // The library keeps non-negative integers as unsigned 64-bit values, so 9223372036854775808
    // gets past the integer check. Without this test the conversion below would turn it into a
    // negative number.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        refuse(400, std::string("\"") + name + "\" is out of range");
    return it->get<std::int64_t>();
}

// A player's or a device's name: a string of the name rules.
std::string nameMember(const json& j, const char* member) {
    auto it = j.find(member);
    if (it == j.end() || !it->is_string()) refuse(400, std::string("\"") + member + "\" must be a string");
    // Borrowed from `j` for the check; the return makes the caller's own copy.
    const auto& text = it->get_ref<const std::string&>();
    if (auto problem = checkPlayerName(text); !problem.empty()) refuse(400, problem);
    return text;
}

// A player without a standing gets null for both members, so the reply has the same shape either
// way.
json standingJson(const std::optional<Standing>& s, const char* scoreName) {
    return {{scoreName, s ? json(s->best) : json(nullptr)}, {"rank", s ? json(s->rank) : json(nullptr)}};
}

} // namespace

const std::vector<Route<Api::Endpoint>>& Api::routes() {
    // Built once, at the first call. A row that leaves out the second value of its Endpoint counts
    // against the address limit; the health rows set it to false, so frequent probes are not
    // turned away with a 429.
    static const std::vector<Route<Endpoint>> table = {
        {"GET", "/healthz", {&Api::health, false}},
        {"HEAD", "/healthz", {&Api::health, false}},
        {"POST", "/api/v1/players", {&Api::createPlayer}},
        {"POST", "/api/v1/scores", {&Api::postScore}},
        {"GET", "/api/v1/leaderboard", {&Api::leaderboard}},
        {"PUT", "/api/v1/achievements/{id}", {&Api::unlockAchievement}},
        {"GET", "/api/v1/me", {&Api::me}},
        {"GET", "/api/v1/save", {&Api::getSave}},
        {"PUT", "/api/v1/save", {&Api::putSave}},
        {"PATCH", "/api/v1/me", {&Api::rename}},
        {"POST", "/api/v1/link-codes", {&Api::makeLinkCode}},
        {"POST", "/api/v1/devices", {&Api::addDevice}},
        {"GET", "/api/v1/devices", {&Api::listDevices}},
        {"DELETE", "/api/v1/devices/{id}", {&Api::removeDevice}},
    };
    return table;
}

// The slash in the prefix matters: "/api/v1/me" is owned, "/apix" is not, and "/api" alone needs
// its own comparison.
bool Api::owns(std::string_view path) {
    return path == "/healthz" || path == "/api" || path.substr(0, 5) == "/api/";
}

Reply Api::handle(const Request& request) {
    Reply reply;
    // Declared outside the try block so that the matched pattern still reaches the reply when a
    // handler throws.
    std::string pattern;
    try {
        reply = route(request, pattern);
    } catch (const Refusal& r) {
        reply = r.reply;
    } catch (const StorageError& e) {
        // The detail goes to the server's error output only; the client gets a general message.
        std::fprintf(stderr, "storage: %s\n", e.what());
        reply = Reply::error(503, "storage unavailable");
    }
    // Set after the catches, so that errors carry it too. Replies can hold tokens and a player's
    // own data, which no cache should keep.
    reply.header("Cache-Control", "no-store");
    reply.route = std::move(pattern);
    return reply;
}

Reply Api::route(const Request& request, std::string& pattern) {
    auto match = findRoute(routes(), request.method, request.path());
    // Filled in before the first early return, so refused requests are labelled as well.
    pattern = std::string(match.pattern);
    // A request that matches no endpoint counts against the limit too, so probing for paths uses
    // up the same allowance as real calls.
    const bool limited = !match.endpoint || match.endpoint->limited;
    if (limited && !byAddress_.allow(request.client))
        return Reply::error(429, "too many requests")
            .header("Retry-After", std::to_string(byAddress_.retryAfterSeconds()));
    if (!match.endpoint) {
        // An empty allow list means that no route has this path; otherwise the path exists under
        // the methods listed, which the 405 names.
        if (match.allow.empty()) return Reply::error(404, "not found");
        return Reply::error(405, "method not allowed").header("Allow", match.allow);
    }
    return (this->*match.endpoint->handler)(request, match.params);
}

std::string Api::tokenHash(const Request& request) {
    std::string token = bearerToken(request.authorization);
    if (token.empty()) refuse(401, "missing or malformed bearer token");
    return hashToken(token);
}

// The player behind the bearer token, inside the request's transaction.
PlayerRecord Api::authenticate(Transaction& tx, const std::string& hash) {
    auto player = tx.playerByTokenHash(hash);
    // The record found must also carry the very hash asked for; both failures give the same 401.
    if (!player || !sameHash(player->tokenHash, hash)) refuse(401, "unknown token");
    // Counted only after the token proved known, so made-up tokens add no entries here. The key is
    // the token's hash, and each device is given its own token, so one device's traffic does not
    // use up another's allowance.
    if (!byToken_.allow(hash))
        throw Refusal{Reply::error(429, "too many requests")
                          .header("Retry-After", std::to_string(byToken_.retryAfterSeconds()))};
    return *player;
}

Reply Api::health(const Request&, const PathParams&) {
    // A ping that throws StorageError becomes a 503 in handle(), so a 200 means that the storage
    // answered.
    storage_.read([](Transaction& tx) { tx.ping(); });
    return Reply::json(200, {{"status", "ok"}});
}

// Needs no token, since it hands out the first one. The storage is given only the hash, so this
// reply is the one chance for the client to keep the token.
Reply Api::createPlayer(const Request& request, const PathParams&) {
    json body = parseBody(request);
    const std::string text = nameMember(body, "name");
    // Only a missing member gets the default; one that is present but breaks the name rules is
    // refused.
    const std::string device = body.contains("device") ? nameMember(body, "device") : "first device";
    std::string token = newToken();
    const std::string hash = hashToken(token);
    std::int64_t id = 0;
    // One transaction for both steps, so no player is left without the device that its token
    // belongs to.
    storage_.write([&](Transaction& tx) {
        id = tx.createPlayer(text, hash);
        tx.addDevice(id, device, hash);
    });
    return Reply::json(201, {{"player", id}, {"token", token}});
}

Reply Api::postScore(const Request& request, const PathParams&) {
    // A bad body is held back until the token is checked, so a request with both faults gets the
    // 401 and not the 400.
    std::optional<Refusal> problem;
    std::int64_t score = 0;
    try {
        score = int64Member(parseBody(request), "score");
    } catch (const Refusal& r) {
        problem = r;
    }
    Standing s;
    std::int64_t id = 0;
    const std::string hash = tokenHash(request);
    storage_.write([&](Transaction& tx) {
        auto player = authenticate(tx, hash);
        tx.seenDevice(player.device);
        if (problem) throw *problem;
        id = player.id;
        s = tx.postScore(id, score);
    });
    // Rank 0 marks a rank the write did not supply, so it is looked up in a read of its own.
    // Another score may land between the two, so best and rank are both taken from the later read;
    // if that finds no standing, the write's values stay.
    if (s.rank == 0)
        storage_.read([&](Transaction& tx) {
            if (auto now = tx.standing(id)) s = *now;
        });
    return Reply::json(200, {{"best", s.best}, {"rank", s.rank}});
}

Reply Api::leaderboard(const Request& request, const PathParams&) {
    int limit = kDefaultLimit;
    if (auto text = request.queryValue("limit")) {
        long long v = 0;
        // The whole text has to be the number: "10x" stops at the x and is refused, as are an
        // empty text and one too large for long long. "500" is read in full and lowered to 100
        // below.
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
        if (ec != std::errc() || end != text->data() + text->size() || v < 1)
            refuse(400, "\"limit\" must be a positive integer");
        limit = static_cast<int>(std::min<long long>(v, kMaxLimit));
    }
    json reply;
    // The token is optional here: without the header the list is public. A header that is present
    // but malformed is still refused with 401, not treated as anonymous.
    const std::string hash = request.authorization.empty() ? std::string() : tokenHash(request);
    storage_.read([&](Transaction& tx) {
        std::optional<PlayerRecord> me;
        if (!hash.empty()) me = authenticate(tx, hash);
        json entries = json::array();
        for (const auto& e : tx.leaderboard(limit))
            entries.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}});
        reply = {{"entries", std::move(entries)}};
        if (me) {
            // A player who has no score still gets "me", with the name and with null for score and
            // rank.
            json mine = standingJson(tx.standing(me->id), "score");
            mine["name"] = me->name;
            reply["me"] = std::move(mine);
        }
    });
    return Reply::json(200, reply);
}

Reply Api::unlockAchievement(const Request& request, const PathParams& params) {
    const std::string_view id = params.at(0);
    const std::string hash = tokenHash(request);
    storage_.write([&](Transaction& tx) {
        auto player = authenticate(tx, hash);
        tx.seenDevice(player.device);
        // Checked after the token, so a caller without a valid one gets 401 whatever the
        // identifier is.
        if (!knownAchievement(id)) refuse(404, "unknown achievement");
        tx.unlockAchievement(player.id, id);
    });
    Reply r;
    r.status = 204;
    return r;
}

// Takes the name from the record passed in, not from the storage, so a caller that has just
// changed it must update the record first.
json Api::meJson(Transaction& tx, const PlayerRecord& player) {
    json reply = standingJson(tx.standing(player.id), "best");
    reply["player"] = player.id;
    reply["name"] = player.name;
    reply["achievements"] = tx.achievements(player.id);
    return reply;
}

Reply Api::me(const Request& request, const PathParams&) {
    json reply;
    const std::string hash = tokenHash(request);
    storage_.read([&](Transaction& tx) { reply = meJson(tx, authenticate(tx, hash)); });
    return Reply::json(200, reply);
}

Reply Api::rename(const Request& request, const PathParams&) {
    // Held back as in postScore(): the token's refusal comes before the body's.
    std::optional<Refusal> problem;
    std::string name;
    try {
        name = nameMember(parseBody(request), "name");
    } catch (const Refusal& r) {
        problem = r;
    }
    json reply;
    const std::string hash = tokenHash(request);
    storage_.write([&](Transaction& tx) {
        auto player = authenticate(tx, hash);
        if (problem) throw *problem;
        tx.seenDevice(player.device);
        tx.renamePlayer(player.id, name);
        // The record was read before the rename, and meJson() would otherwise answer with the old
        // name.
        player.name = name;
        reply = meJson(tx, player);
    });
    return Reply::json(200, reply);
}

Reply Api::makeLinkCode(const Request& request, const PathParams&) {
    const std::string code = newLinkCode();
    // Hashes the form that readLinkCode() gives, because addDevice() hashes what it reads from the
    // typed code in the same way; hashing the raw text could make the two differ. The dereference
    // relies on newLinkCode() making only codes that readLinkCode() accepts.
    const std::string codeHash = hashToken(*readLinkCode(code));
    const std::string hash = tokenHash(request);
    storage_.write([&](Transaction& tx) {
        auto player = authenticate(tx, hash);
        tx.seenDevice(player.device);
        tx.addLinkCode(player.id, codeHash, kLinkCodeSeconds);
    });
    return Reply::json(201, {{"code", code}, {"expires", kLinkCodeSeconds}});
}

// Takes no bearer token: the link code stands in for it, and the new device gets a token of its
// own.
Reply Api::addDevice(const Request& request, const PathParams&) {
    json body = parseBody(request);
    auto text = body.find("code");
    if (text == body.end() || !text->is_string()) refuse(400, "\"code\" must be a string");
    const std::string name = nameMember(body, "name");
    // Only asks whether the allowance is used up. The count goes up further down, when a code
    // turns out wrong, so right codes cost nothing.
    if (wrongCodes_.spent(request.client))
        return Reply::error(429, "too many wrong link codes")
            .header("Retry-After", std::to_string(wrongCodes_.retryAfterSeconds()));
    // Wrong, used and expired codes get one and the same answer.
    const auto code = readLinkCode(text->get_ref<const std::string&>());
    const std::string token = newToken();
    std::optional<std::int64_t> player;
    // A text that cannot be a code skips the storage but still ends in the wrong-code branch
    // below, where it is counted.
    if (code) {
        const std::string codeHash = hashToken(*code), tokenHashed = hashToken(token);
        storage_.write([&](Transaction& tx) {
            // Taking the code and adding the device share one transaction, so a failure cannot use
            // up the code without adding the device.
            player = tx.takeLinkCode(codeHash);
            if (player) tx.addDevice(*player, name, tokenHashed);
        });
    }
    if (!player) {
        wrongCodes_.allow(request.client);
        refuse(404, "unknown link code");
    }
    return Reply::json(201, {{"player", *player}, {"token", token}});
}

Reply Api::listDevices(const Request& request, const PathParams&) {
    json list = json::array();
    const std::string hash = tokenHash(request);
    storage_.read([&](Transaction& tx) {
        auto player = authenticate(tx, hash);
        for (const DeviceRecord& d : tx.devices(player.id))
            list.push_back({{"id", d.id},
                            {"name", d.name},
                            {"created", d.created},
                            {"lastSeen", d.lastSeen},
                            {"current", d.id == player.device}});
    });
    return Reply::json(200, {{"devices", std::move(list)}});
}

Reply Api::removeDevice(const Request& request, const PathParams& params) {
    const std::string_view text = params.at(0);
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // False for text such as "12x", where parsing stops early. It is acted on only after
    // authentication, and gives the same 404 as a device that is not found.
    const bool number = ec == std::errc() && end == text.data() + text.size();
    const std::string hash = tokenHash(request);
    storage_.write([&](Transaction& tx) {
        auto player = authenticate(tx, hash);
        if (!number || !tx.removeDevice(player.id, id)) refuse(404, "no such device");
    });
    Reply r;
    r.status = 204;
    return r;
}

Reply Api::getSave(const Request& request, const PathParams&) {
    std::optional<SaveRecord> save;
    const std::string hash = tokenHash(request);
    storage_.read([&](Transaction& tx) {
        auto player = authenticate(tx, hash);
        save = tx.save(player.id);
    });
    if (!save) refuse(404, "no save");
    // The keys as the client sent them, numbers in their own text.
    if (!json::accept(save->keys)) throw StorageError("stored save is not JSON");
    Reply r;
    r.headers.emplace_back("Content-Type", "application/json");
    // Put together as text, because going through json would rewrite numbers: stored keys
    // {"a":1.50} would come back as 1.5. The check above keeps the spliced reply valid JSON.
    r.body = "{\"version\":" + std::to_string(save->version) + ",\"keys\":" + save->keys + "}";
    return r;
}

Reply Api::putSave(const Request& request, const PathParams&) {
    // The body is read before the write, off the writer; its refusal comes
    // after the token's, as for any request.
    std::optional<Refusal> problem;
    std::int64_t version = 0;
    // Used after the try block, where `text` and `keys` are gone, so it must point into
    // request.body, which lasts for the whole call.
    std::string_view keysText;
    bool staleOk = false;
    try {
        json body = parseBody(request);
        version = int64Member(body, "version");
        if (version < 0) refuse(400, "\"version\" must not be negative");
        if (auto it = body.find("staleOk"); it != body.end()) {
            if (!it->is_boolean()) refuse(400, "\"staleOk\" must be true or false");
            staleOk = it->get<bool>();
        }
        // Stored as written, so every number comes back as sent.
        auto text = memberText(request.body, "keys");
        // A missing member becomes a null value, which fails the object check below just as a
        // wrong type does.
        json keys = text ? json::parse(*text, nullptr, false) : json();
        if (!keys.is_object()) refuse(400, "\"keys\" must be an object");
        // Saves are flat: nested objects, arrays, booleans and nulls are refused.
        for (const auto& [key, value] : keys.items()) {
            if (key.empty() || key.size() > kMaxSaveKey)
                refuse(400, "a key of \"keys\" is empty or too long");
            if (!value.is_number() && !value.is_string())
                refuse(400, "values of \"keys\" must be numbers or strings");
        }
        keysText = *text;
    } catch (const Refusal& r) {
        problem = r;
    }
    SaveWrite w;
    const std::string hash = tokenHash(request);
    storage_.write([&](Transaction& tx) {
        auto player = authenticate(tx, hash);
        tx.seenDevice(player.device);
        if (problem) throw *problem;
        w = tx.putSave(player.id, version, keysText);
    });
    // A client that asked gets a stale version as an answer, not an error
    // (a browser logs every 4xx reply on its console).
    if (!w.stored && staleOk) return Reply::json(200, {{"stale", true}, {"version", w.version}});
    // Both stale replies carry w.version; 409 is what a client gets unless it set staleOk.
    if (!w.stored) return Reply::json(409, {{"error", "stale save"}, {"version", w.version}});
    return Reply::json(200, {{"version", w.version}});
}

} // namespace roadside::server
