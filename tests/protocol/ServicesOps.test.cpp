// The ads and services ops: their actions, replies and refusals.
#include "platform/games/GameServicesClient.h"
#include "support/ProtocolSession.h"

#include <gtest/gtest.h>

#include <vector>

using namespace roadside;
using nlohmann::json;

TEST(ServicesOps, ActionsAnswerWithTheClientStateAndUnknownOnesAreRefused) {
    auto s = test::ProtocolSession::fixture(R"({"objects": []})");
    struct Case {
        const char* op;
        const char* action;
        bool ok;
    };
    // The cases run in this order on one session, so a state set by one is still there for the
    // next. Offline comes before online, which leaves the client online again.
    const Case cases[] = {
        {"ads", "state", true},
        {"ads", "fail-next-load", true},
        {"ads", "fail-next-show", true},
        {"ads", "close", false},
        {"ads", "finish", false},
        {"ads", "bogus", false},
        {"services", "state", true},
        {"services", "fail-next-sign-in", true},
        {"services", "offline", true},
        {"services", "online", true},
        {"services", "close-screen", true},
        {"services", "bogus", false},
    };
    for (const Case& c : cases) {
        json r = s.send(json{{"op", c.op}, {"action", c.action}});
        EXPECT_EQ(r["ok"], c.ok) << c.op << " " << c.action << " -> " << r.dump();
        if (!c.ok) continue;
        // Comparing through std::string checks the text; == on two const char* would compare
        // addresses.
        const bool ads = std::string(c.op) == "ads";
        for (const char* key : ads ? std::vector<const char*>{"loaded", "showing", "bannerShown"}
                                   : std::vector<const char*>{"signedIn", "reports", "posts"}) {
            EXPECT_TRUE(r.contains(key)) << c.op << " " << c.action << ": " << key;
        }
    }
    EXPECT_EQ(s.send(json{{"op", "ads"}})["ok"], false) << "the action is required";
}

// Two attempts while offline show that the state outlasts a single sign-in, and a third after
// online shows that it ends.
TEST(ServicesOps, OfflineFailsEverySignInUntilOnline) {
    auto s = test::ProtocolSession::fixture(R"({"objects": []})");
    auto& games = *s.engine().services().games;
    int failures = 0;
    s.ok({{"op", "services"}, {"action", "offline"}});
    for (int i = 0; i < 2; ++i) {
        // Adds 1 for a status other than Success. A callback that never ran would add nothing, so
        // the final count of 2 also proves that both offline attempts were answered. The frame
        // stepped next gives the callback its turn.
        games.authenticate([&](SignInStatus st) { failures += st != SignInStatus::Success; });
        s.ok({{"op", "frames"}, {"n", 1}});
    }
    s.ok({{"op", "services"}, {"action", "online"}});
    games.authenticate([&](SignInStatus st) { failures += st != SignInStatus::Success; });
    s.ok({{"op", "frames"}, {"n", 1}});
    EXPECT_EQ(failures, 2);
    // The third attempt adds 0 whether it succeeded or was never answered, so the count alone
    // cannot tell; signedIn does.
    EXPECT_EQ(s.ok({{"op", "services"}, {"action", "state"}})["signedIn"], true);
}
