// The settings panel's account screen against a real roadside-server, as a
// player uses it: a name typed, a code shown on one device and typed on
// another, and the devices listed with a sign-out for each but this one.
#include "online/TestServer.h"

#include "game/services/AccountButton.h"
#include "platform/FindDescendant.h"
#include "platform/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace roadside;
using namespace roadside::test;
using nlohmann::json;

namespace {

// Plays the account screen through the same click and type requests a player's input would make,
// then checks the labels and what the server holds. The helpers find widgets by name under the
// open screen, and replies arrive over later frames, so tests poll with until() instead of
// checking at once. A screen must be opened before a press, and it can vanish when a linked game
// is loaded and the scene is rebuilt.
bool signedIn(const json& s) {
    return s["signedIn"] == true;
}

// Looked up anew on each call, because a rebuilt scene would leave a kept pointer dangling. Null
// while the screen is closed.
GameObject* screen(OnlineGame& g) {
    return g.s.engine().scene().find("AccountScreen(Clone)");
}

// Gives "(none)" when the screen, the object or its label is missing, so polling can go on and a
// failed check prints something readable.
std::string label(OnlineGame& g, const char* name) {
    GameObject* root = screen(g);
    GameObject* o = root ? findDescendant(root, name) : nullptr;
    auto* l = o ? o->get<TextLabel>() : nullptr;
    return l ? l->text : "(none)";
}

// A failed ASSERT leaves this helper alone, not the calling test; a caller that must stop wraps
// the call in ASSERT_NO_FATAL_FAILURE.
void press(OnlineGame& g, const char* name) {
    GameObject* root = screen(g);
    ASSERT_NE(root, nullptr);
    GameObject* o = findDescendant(root, name);
    ASSERT_NE(o, nullptr) << name;
    // Clicks by full path, since a bare name such as SignOut occurs once per device row.
    g.s.ok({{"op", "click"}, {"object", o->path()}});
}

void open(OnlineGame& g) {
    g.s.ok({{"op", "click"}, {"object", "ButtonAccount"}});
    g.frames(1);
    ASSERT_NE(screen(g), nullptr);
}

bool waitForMessage(OnlineGame& g, const std::string& text) {
    return g.until([&](const json&) { return label(g, "Message") == text; });
}

void type(OnlineGame& g, const std::string& text, const char* key = nullptr) {
    // The key goes in the same request as the text, so "Zażółć" with "enter" types and confirms in
    // one call. Without a key the field is left out.
    json r = {{"op", "type"}, {"text", text}};
    if (key) r["key"] = key;
    g.s.ok(r);
}

// The rows of the devices list: name and whether SIGN OUT is offered.
std::vector<std::pair<std::string, bool>> rows(OnlineGame& g) {
    std::vector<std::pair<std::string, bool>> out;
    GameObject* root = screen(g);
    GameObject* list = root ? findDescendant(root, "List") : nullptr;
    if (!list) return out;
    for (GameObject* row : list->children()) {
        // Rows already marked destroyed can still be among the children and would be counted twice
        // beside their replacements.
        if (row->destroyed()) continue;
        GameObject* name = findDescendant(row, "Device");
        GameObject* signOut = findDescendant(row, "SignOut");
        // A SignOut button that exists but is inactive counts as not offered, as on the row of the
        // device in use.
        out.emplace_back(name ? name->get<TextLabel>()->text : "", signOut && signOut->activeSelf());
    }
    return out;
}

} // namespace

TEST(AccountScreen, ANameTypedOnTheScreenIsThePlayersOnTheServer) {
    Server server;
    Device d;
    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until(signedIn));
    ASSERT_NO_FATAL_FAILURE(open(g));
    const std::string first = g.state()["name"];
    EXPECT_EQ(label(g, "Name"), first);
    press(g, "EditName");
    g.frames(1);
    EXPECT_EQ(label(g, "Message"), AccountButton::kTypeName);
    // The old name is there to change.
    EXPECT_EQ(label(g, "Field"), first + "_");
    // One backspace per byte, which equals one per character while the starting name is plain
    // ASCII.
    for (std::size_t i = 0; i < first.size(); ++i)
        type(g, "", "backspace");
    type(g, "Zażółć", "enter");
    ASSERT_TRUE(waitForMessage(g, AccountButton::kNameSaved)) << label(g, "Message");
    EXPECT_EQ(label(g, "Name"), "Zażółć");
    EXPECT_EQ(server.me(d)["name"], "Zażółć");

    // A blank name is not sent.
    press(g, "EditName");
    g.frames(1);
    // "Zażółć" is six characters but ten bytes in UTF-8. Six backspaces empty the field, because a
    // backspace removes a whole character; leftovers would make the name not blank.
    for (int i = 0; i < 6; ++i)
        type(g, "", "backspace");
    type(g, "   ", "enter");
    ASSERT_TRUE(waitForMessage(g, AccountButton::kNameRefused));
    EXPECT_EQ(server.me(d)["name"], "Zażółć");
    press(g, "Close");
    g.frames(1);
    EXPECT_EQ(screen(g), nullptr);
}

TEST(AccountScreen, ACodeShownOnOneDeviceLinksTheOtherAndItsDevicesListShowsBoth) {
    Server server;
    Device first, second;
    OnlineGame a(url(server.port), first);
    ASSERT_TRUE(a.until(signedIn));
    ASSERT_NO_FATAL_FAILURE(open(a));
    press(a, "LinkDevice");
    // The field holds the code once it reads nine characters, in the same form as 2345-6789: two
    // groups of four and a dash.
    ASSERT_TRUE(a.until([&](const json&) { return label(a, "Field").size() == 9; })) << label(a, "Message");
    const std::string code = label(a, "Field");
    EXPECT_EQ(label(a, "Message"), "TYPE IT ON THE OTHER DEVICE  10:00");
    a.s.ok({{"op", "seconds"}, {"s", 61}});
    // 600 s less 61 s is 539 s, or 8:59.
    EXPECT_EQ(label(a, "Message"), "TYPE IT ON THE OTHER DEVICE  8:59");

    OnlineGame b(url(server.port), second);
    ASSERT_TRUE(b.until(signedIn));
    ASSERT_NO_FATAL_FAILURE(open(b));
    press(b, "EnterCode");
    b.frames(1);
    EXPECT_EQ(label(b, "Message"), AccountButton::kTypeCode);
    type(b, "2345-6789", "enter");
    ASSERT_TRUE(waitForMessage(b, AccountButton::kWrongCode));
    press(b, "EnterCode");
    b.frames(1);
    // Typed in small letters, shown and sent as capitals.
    std::string small;
    // Digits and the dash pass through unchanged; capitals alone are lowered.
    for (char c : code)
        small += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    type(b, small);
    b.frames(1);
    EXPECT_EQ(label(b, "Field"), code + "_");
    type(b, "", "enter");
    // Linked; when the cloud holds the first device's game, this one loads
    // it and the scene is built again, the screen with it.
    ASSERT_TRUE(b.until([&](const json&) {
        // Either outcome ends the wait, since the rebuild may take the screen away before the
        // message can be read.
        return !screen(b) || label(b, "Message") == AccountButton::kLinked;
    })) << label(b, "Message");
    ASSERT_TRUE(b.until([&](const json& s) { return signedIn(s) && s["name"] == a.state()["name"]; }));
    EXPECT_EQ(b.state()["playerId"], a.state()["playerId"]);

    bool asked = false;
    // This condition also acts: if the rebuild has closed the screen it opens it again and clears
    // asked, so Devices is pressed once per opened screen and not on every poll.
    auto devicesShown = [&](const json&) {
        if (!screen(b)) {
            open(b);
            asked = false;
        }
        if (!asked) press(b, "Devices");
        asked = true;
        return rows(b).size() == 2;
    };
    ASSERT_TRUE(b.until(devicesShown)) << label(b, "Message");
    using Rows = std::vector<std::pair<std::string, bool>>;
    // Both devices carry the same name, so the sign-out flag tells them apart: the row without it
    // is the device running this game.
    EXPECT_EQ(rows(b), (Rows{{"headless game", true}, {"headless game", false}}));
    // SIGN OUT on the first device's row.
    GameObject* list = findDescendant(screen(b), "List");
    ASSERT_NE(list, nullptr);
    GameObject* signOut = findDescendant(list->children().front(), "SignOut");
    ASSERT_NE(signOut, nullptr);
    b.s.ok({{"op", "click"}, {"object", signOut->path()}});
    ASSERT_TRUE(b.until([&](const json&) { return rows(b).size() == 1; }));
    EXPECT_EQ(rows(b), (Rows{{"headless game", false}}));
    // The first device finds out at its next request and plays on offline.
    a.call("SaveResult");
    // Nothing is pushed to the first device, so it needs a request of its own before it can learn
    // of the sign-out.
    ASSERT_TRUE(a.until([](const json& s) { return s["signedOut"] == true; }));
}

TEST(AccountScreen, MoreDevicesThanTheScreenHoldsAreCountedAndComeUpAsOthersGo) {
    Server server;
    Device d;
    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until(signedIn));
    // The game's own sign-in token, used below to ask for link codes as this player without going
    // through the screen.
    const std::string token = d.services->getString("online.token", "");
    for (const char* name : {"phone", "tablet", "laptop", "car"}) {
        auto code = request(server.port, "POST", "/api/v1/link-codes", "", {bearer(token)});
        ASSERT_EQ(code.status, 201) << code.body;
        // Sent without a token: the code alone ties the new device to the player. Each pass asks
        // for a new code, and four passes bring the player to five devices.
        auto linked = request(server.port, "POST", "/api/v1/devices",
                              json{{"code", code.json()["code"]}, {"name", name}}.dump());
        ASSERT_EQ(linked.status, 201) << linked.body;
    }
    open(g);
    press(g, "Devices");
    ASSERT_TRUE(g.until([&](const json&) { return rows(g).size() == 3; })) << label(g, "Message");
    using Rows = std::vector<std::pair<std::string, bool>>;
    // Devices are listed in the order they joined, so laptop and car are the two left out.
    EXPECT_EQ(rows(g), (Rows{{"headless game", false}, {"phone", true}, {"tablet", true}}));
    EXPECT_EQ(label(g, "Message"), "3 OF 5 DEVICES SHOWN");
    GameObject* list = findDescendant(screen(g), "List");
    ASSERT_NE(list, nullptr);
    // Index 1 is the phone's row, as row 0 is this device, which offers no sign-out.
    GameObject* signOut = findDescendant(list->children()[1], "SignOut");
    ASSERT_NE(signOut, nullptr);
    g.s.ok({{"op", "click"}, {"object", signOut->path()}});
    // The message is awaited first because the list has three rows both before and after the
    // sign-out, so the row count alone could be met by the old list.
    ASSERT_TRUE(g.until([&](const json&) { return label(g, "Message") == "3 OF 4 DEVICES SHOWN"; }));
    ASSERT_TRUE(g.until([&](const json&) { return rows(g).size() == 3; }));
    EXPECT_EQ(rows(g), (Rows{{"headless game", false}, {"tablet", true}, {"laptop", true}}));
}
