// The settings panel's cloud save against a real roadside-server: a game
// uploaded on one device is restored on another of the same player, and an
// upload over a newer copy asks which game to keep.
#include "online/TestServer.h"

#include "game/services/CloudSaveButton.h"

#include <gtest/gtest.h>

#include <string>

using namespace roadside;
using namespace roadside::test;
using nlohmann::json;

namespace {

// A second device of the same player: a saved game of its own and the
// first device's sign-in.
Device secondDevice(const Device& first) {
    Device d;
    d.services->setString("online.token", first.services->getString("online.token", ""));
    return d;
}

void playLevel(Device& d, const std::string& money, int level) {
    d.game->setString("myMoneyString", money);
    d.game->setInt("myStationUp", level);
}

std::string cloudStatus(OnlineGame& g) {
    return g.s.get("CloudStatus", "text");
}

bool signedIn(const json& s) {
    return s["signedIn"] == true;
}

void press(OnlineGame& g, const char* object) {
    g.s.ok({{"op", "click"}, {"object", object}});
}

bool waitForStatus(OnlineGame& g, const char* text) {
    return g.until([&](const json&) { return cloudStatus(g) == text; });
}

bool waitForDialog(OnlineGame& g) {
    return g.until(
        [&](const json&) { return g.s.engine().scene().find("CloudSaveConflict(Clone)") != nullptr; });
}

std::string dialogText(OnlineGame& g, const char* label) {
    return g.s.get(label, "text");
}

} // namespace

TEST(CloudSave, AnUploadedGameIsRestoredOnTheSecondDeviceAfterAskingWhichToKeep) {
    Server server;
    Device first;
    playLevel(first, "123456", 4);
    {
        OnlineGame a(url(server.port), first);
        ASSERT_TRUE(a.until(signedIn));
        press(a, "ButtonCloudSave");
        ASSERT_TRUE(waitForStatus(a, CloudSaveButton::kSaved)) << cloudStatus(a);
        EXPECT_EQ(a.state()["saveVersion"], 1);
    }
    const json saved = request(server.port, "GET", "/api/v1/save", "",
                               {bearer(first.services->getString("online.token", ""))})
                           .json();
    EXPECT_EQ(saved["keys"]["myMoneyString"], "123456");
    EXPECT_EQ(saved["keys"]["myStationUp"], 4);

    Device second = secondDevice(first);
    OnlineGame b(url(server.port), second);
    ASSERT_TRUE(b.until(signedIn));
    press(b, "ButtonCloudSave");
    ASSERT_TRUE(waitForDialog(b));
    EXPECT_EQ(dialogText(b, "Device"), "THIS DEVICE  $0  LEVEL 1");
    EXPECT_EQ(dialogText(b, "Cloud"), "CLOUD  $123456  LEVEL 4");
    press(b, "KeepCloud");
    ASSERT_TRUE(b.until(
        [&](const json&) { return b.s.engine().scene().find("CloudSaveConflict(Clone)") == nullptr; }));
    b.frames(2); // the scene is built again from the restored game
    EXPECT_EQ(b.s.get("PriceUI", "myMoney"), 123456);
    EXPECT_EQ(b.s.get("PriceUI", "myStationUp"), 4);
    EXPECT_EQ(b.state()["saveVersion"], 1);
    // Now in step with the cloud: the next upload goes through.
    press(b, "ButtonCloudSave");
    ASSERT_TRUE(waitForStatus(b, CloudSaveButton::kSaved));
    EXPECT_EQ(b.state()["saveVersion"], 2);
}

TEST(CloudSave, KeepingThisDevicesGameReplacesTheCloudsCopy) {
    Server server;
    Device first;
    playLevel(first, "500", 2);
    {
        OnlineGame a(url(server.port), first);
        ASSERT_TRUE(a.until(signedIn));
        press(a, "ButtonCloudSave");
        ASSERT_TRUE(waitForStatus(a, CloudSaveButton::kSaved));
    }
    Device second = secondDevice(first);
    playLevel(second, "777000", 6);
    OnlineGame b(url(server.port), second);
    ASSERT_TRUE(b.until(signedIn));
    press(b, "ButtonCloudSave");
    ASSERT_TRUE(waitForDialog(b));
    EXPECT_EQ(dialogText(b, "Device"), "THIS DEVICE  $777000  LEVEL 6");
    EXPECT_EQ(dialogText(b, "Cloud"), "CLOUD  $500  LEVEL 2");
    press(b, "KeepDevice");
    ASSERT_TRUE(waitForStatus(b, CloudSaveButton::kSaved));
    const json saved = request(server.port, "GET", "/api/v1/save", "",
                               {bearer(second.services->getString("online.token", ""))})
                           .json();
    EXPECT_EQ(saved["version"], 2);
    EXPECT_EQ(saved["keys"]["myMoneyString"], "777000");
}

TEST(CloudSave, WithTheServerDownTheButtonSaysOfflineAndTheGameStays) {
    Server server;
    server.stop();
    Device d;
    playLevel(d, "42", 3);
    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until([&](const json&) { return g.status() == "Failed to Authenticate"; }));
    press(g, "ButtonCloudSave");
    ASSERT_TRUE(waitForStatus(g, CloudSaveButton::kOffline));
    EXPECT_EQ(g.s.get("PriceUI", "myMoney"), 42);
}
