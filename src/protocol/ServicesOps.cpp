// ads, services: the advertising and game-services clients of a headless
// session, which the setup below installs: the local ones, or the online
// game-services client when the session has a transport to a server.
//   {"op":"ads","action":"close"|"finish"|"fail-next-load"|"fail-next-show"|"state"}
//   {"op":"services","action":"fail-next-sign-in"|"offline"|"online"|"close-screen"|"state"}
//   {"op":"services","action":"link-code"|"devices"}
//   {"op":"services","action":"link","code":"ABCD-2345"}
//   {"op":"services","action":"rename","name":"..."}
//   {"op":"services","action":"sign-out","id":DEVICE}
// Every reply carries the client's state after the action, with
// "provider" ("local" or "online") and "signedIn"; the three actions that
// steer sign-in are the local client's only, the actions of the player's
// devices the online client's. Those answer at once; what the server says
// shows in a later state: "linkCode", "playerId" (once linked), "name",
// "devices", "link" (the outcome of the last link: "waiting", "linked",
// "wrong code", "too many tries", "offline"), "lastSync".
#include "backends/online/OnlineServices.h"
#include "game/services/LocalServices.h"
#include "platform/MemoryStore.h"
#include "protocol/OpTable.h"
#include "protocol/Session.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roadside::protocol {
namespace {

// The session's clients; the game-services client keeps its data in a store
// of its own (Options::servicesStore).
struct HeadlessServices {
    std::shared_ptr<PreferenceStore> store;
    std::unique_ptr<LocalServices> services;
    std::unique_ptr<online::OnlineServices> onlineServices;
};

std::shared_ptr<PreferenceStore> servicesStore(const Options& options) {
    if (options.servicesStore) return options.servicesStore();
    return std::make_shared<MemoryStore>();
}

nlohmann::ordered_json adsState(const LocalAdsClient& ads) {
    nlohmann::json s = ads.state();
    return {{"loaded", s["loaded"]},           {"showing", s["showing"]}, {"bannerShown", s["bannerShown"]},
            {"initialized", s["initialized"]}, {"videos", s["videos"]},   {"calls", s["calls"]}};
}

nlohmann::ordered_json gamesState(const LocalGameServicesClient& games) {
    nlohmann::json s = games.state();
    return {{"provider", "local"},   {"signedIn", s["signedIn"]}, {"reports", s["reports"]},
            {"posts", s["posts"]},   {"earned", s["earned"]},     {"screen", s["screen"]},
            {"player", s["player"]}, {"name", s["player"]}};
}

nlohmann::ordered_json gamesState(const online::OnlineGameServicesClient& games) {
    nlohmann::json s = games.state();
    return {{"provider", "online"},        {"signedIn", s["signedIn"]}, {"online", s["online"]},
            {"queue", s["queue"]},         {"reports", s["reports"]},   {"posts", s["posts"]},
            {"earned", s["earned"]},       {"best", s["best"]},         {"rank", s["rank"]},
            {"screen", s["screen"]},       {"player", s["player"]},     {"saveVersion", s["saveVersion"]},
            {"name", s["name"]},           {"playerId", s["playerId"]}, {"signedOut", s["signedOut"]},
            {"linkCode", s["linkCode"]},   {"link", s["link"]},         {"devices", s["devices"]},
            {"lastSync", s["saveVersion"]}};
}

} // namespace

// A front end that runs the game in a session may install its own clients
// (with a store of its own); then these are not needed.
ROADSIDE_SESSION_SETUP(localServices, session) {
    if (session.engine().services().ads || session.engine().services().games) return;
    auto h = std::make_shared<HeadlessServices>();
    h->store = servicesStore(session.options());
    session.addNoticeSource(*h->store);
    if (session.options().servicesTransport) {
        std::string textsError;
        h->onlineServices = std::make_unique<online::OnlineServices>(
            session.engine(), *h->store, gameServicesCatalog(session.options().assetDir, &textsError), "",
            session.options().servicesTransport());
        h->onlineServices->games.deviceName = "headless game";
        h->onlineServices->games.settleOnLeave = 3;
    } else {
        h->services = std::make_unique<LocalServices>(session.engine(), *h->store, session.options().assetDir,
                                                      "Player");
    }
    session.keep(h);
}

ROADSIDE_PROTOCOL_OP(ads, session, request) {
    std::string action;
    if (auto e = request.text("action", action); !e.empty()) return Reply::error(e);
    auto* client = dynamic_cast<LocalAdsClient*>(session.engine().services().ads);
    if (!client) return Reply::error("this session has no local advertising client");
    LocalAdsClient& ads = *client;
    if (action == "close") {
        if (!ads.tapClose()) return Reply::error("no video is on screen");
    } else if (action == "finish") {
        if (!ads.finishVideo()) return Reply::error("no video is on screen");
    } else if (action == "fail-next-load") {
        ads.failNextLoad();
    } else if (action == "fail-next-show") {
        ads.failNextShow();
    } else if (action != "state") {
        return Reply::error("'action' must be one of close, finish, fail-next-load, fail-next-show, state");
    }
    return Reply::ok(adsState(ads));
}

ROADSIDE_PROTOCOL_OP(services, session, request) {
    std::string action;
    if (auto e = request.text("action", action); !e.empty()) return Reply::error(e);
    if (auto* online = dynamic_cast<online::OnlineGameServicesClient*>(session.engine().services().games)) {
        if (action == "close-screen") {
            online->closeScreen();
        } else if (action == "link-code") {
            online->requestLinkCode([](std::optional<LinkCode>) {});
        } else if (action == "link") {
            std::string code;
            if (auto e = request.text("code", code); !e.empty()) return Reply::error(e);
            online->link(code, [](LinkResult) {});
        } else if (action == "rename") {
            std::string name;
            if (auto e = request.text("name", name); !e.empty()) return Reply::error(e);
            online->rename(name, [](bool) {});
        } else if (action == "devices") {
            online->listDevices([](std::optional<std::vector<DeviceInfo>>) {});
        } else if (action == "sign-out") {
            long long id = 0;
            if (auto e = request.integer("id", id, 1, std::numeric_limits<long long>::max()); !e.empty())
                return Reply::error(e);
            online->signOutDevice(id, [](bool) {});
        } else if (action != "state") {
            return Reply::error("'action' must be one of close-screen, link-code, link, rename, devices, "
                                "sign-out, state with the online provider");
        }
        return Reply::ok(gamesState(*online));
    }
    auto* client = dynamic_cast<LocalGameServicesClient*>(session.engine().services().games);
    if (!client) return Reply::error("this session has no game-services client");
    LocalGameServicesClient& games = *client;
    if (action == "fail-next-sign-in") {
        games.failNextSignIn();
    } else if (action == "offline") {
        games.setSignInFails(true);
    } else if (action == "online") {
        games.setSignInFails(false);
    } else if (action == "close-screen") {
        games.closeScreen();
    } else if (action == "rename") {
        std::string name;
        if (auto e = request.text("name", name); !e.empty()) return Reply::error(e);
        games.setPlayerName(name);
    } else if (action != "state") {
        return Reply::error(
            "'action' must be one of fail-next-sign-in, offline, online, close-screen, rename, state");
    }
    return Reply::ok(gamesState(games));
}

} // namespace roadside::protocol
