// The settings panel's cloud save against a real roadside-server: a game
// uploaded on one device is restored on another of the same player, and an
// upload over a newer copy asks which game to keep.
#include "online/TestServer.h"

#include "game/services/CloudSaveButton.h"

#include <gtest/gtest.h>

#include <memory>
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

// Plays `d` online until its cloud save went up.
void uploadFrom(const Server& server, const Device& d) {
    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until(signedIn));
    // A changed game with no copy in the cloud goes up by itself once the
    // sign-in compared it with the cloud (a press as well would race it).
    ASSERT_TRUE(g.until([&](const json& s) { return s["saveVersion"] == 1; })) << cloudStatus(g);
    g.frames(5);
    EXPECT_EQ(g.state()["saveVersion"], 1);
}

bool comparedWithCloud(OnlineGame& g) {
    GameObject* o = g.s.engine().scene().find("ButtonCloudSave");
    auto* b = o ? o->get<CloudSaveButton>() : nullptr;
    return b && b->comparedWithCloud();
}

json cloudCopy(const Server& server, const Device& d) {
    return request(server.port, "GET", "/api/v1/save", "",
                   {bearer(d.services->getString("online.token", ""))})
        .json();
}

// Presses the button on `d` and waits for the question which game to keep.
std::unique_ptr<OnlineGame> conflictOn(const Server& server, const Device& d) {
    auto g = std::make_unique<OnlineGame>(url(server.port), d);
    EXPECT_TRUE(g->until(signedIn));
    press(*g, "ButtonCloudSave");
    EXPECT_TRUE(waitForDialog(*g));
    return g;
}

} // namespace

TEST(CloudSave, AStartWithTheCloudsVersionUnchangedOnBothSidesDoesNothing) {
    Server server;
    Device d;
    playLevel(d, "900", 3);
    uploadFrom(server, d);
    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until([&](const json&) { return server.logged("GET /api/v1/save") == 1; }));
    g.frames(30);
    EXPECT_EQ(server.logged("PUT /api/v1/save"), 1) << "only the first upload";
    EXPECT_EQ(g.s.engine().scene().find("CloudSaveConflict(Clone)"), nullptr);
    EXPECT_EQ(g.s.get("PriceUI", "myMoney"), 900);
    EXPECT_EQ(g.state()["lastSync"], 1);
}

TEST(CloudSave, ANewerCloudCopyLoadsOnADeviceThatDidNotChangeSinceAndSaysSo) {
    Server server;
    Device first;
    playLevel(first, "123456", 4);
    uploadFrom(server, first);
    const json saved = cloudCopy(server, first);
    EXPECT_EQ(saved["keys"]["myMoneyString"], "123456");
    EXPECT_EQ(saved["keys"]["myStationUp"], 4);

    // A second device with a new game takes the cloud's game at start.
    Device second = secondDevice(first);
    {
        OnlineGame b(url(server.port), second);
        ASSERT_TRUE(waitForStatus(b, CloudSaveButton::kLoaded)) << cloudStatus(b);
        EXPECT_EQ(b.s.get("PriceUI", "myMoney"), 123456);
        EXPECT_EQ(b.s.get("PriceUI", "myStationUp"), 4);
        EXPECT_EQ(b.state()["lastSync"], 1);
        // Played on there and saved.
        b.s.set("PriceUI", "myStationUp", 5);
        b.frames(2);
        press(b, "ButtonCloudSave");
        ASSERT_TRUE(waitForStatus(b, CloudSaveButton::kSaved));
        EXPECT_EQ(b.state()["lastSync"], 2);
    }
    // The first device has not changed since its upload: it loads version 2.
    OnlineGame a(url(server.port), first);
    ASSERT_TRUE(waitForStatus(a, CloudSaveButton::kLoaded)) << cloudStatus(a);
    EXPECT_EQ(a.s.get("PriceUI", "myStationUp"), 5);
    EXPECT_EQ(a.s.get("PriceUI", "myMoney"), 123456);
    EXPECT_EQ(a.state()["lastSync"], 2);
    // In step with the cloud: nothing goes up again at once.
    a.frames(30);
    EXPECT_EQ(server.logged("PUT /api/v1/save"), 2);
}

TEST(CloudSave, BothChangedAsksWhichToKeepAndKeepingTheCloudsRestoresIt) {
    Server server;
    Device first;
    playLevel(first, "123456", 4);
    uploadFrom(server, first);
    Device second = secondDevice(first);
    playLevel(second, "10", 2);
    OnlineGame b(url(server.port), second);
    ASSERT_TRUE(waitForDialog(b)) << "asked at start, with no press";
    EXPECT_EQ(dialogText(b, "Device"), "THIS DEVICE  $10  LEVEL 2");
    EXPECT_EQ(dialogText(b, "Cloud"), "CLOUD  $123.5k  LEVEL 4");
    press(b, "KeepCloud");
    ASSERT_TRUE(waitForStatus(b, CloudSaveButton::kRestored));
    EXPECT_EQ(b.s.engine().scene().find("CloudSaveConflict(Clone)"), nullptr);
    EXPECT_EQ(b.s.get("PriceUI", "myMoney"), 123456);
    EXPECT_EQ(b.s.get("PriceUI", "myStationUp"), 4);
    EXPECT_EQ(b.state()["saveVersion"], 1);
    // Now in step with the cloud: the next upload goes through.
    press(b, "ButtonCloudSave");
    ASSERT_TRUE(waitForStatus(b, CloudSaveButton::kSaved));
    EXPECT_EQ(b.state()["saveVersion"], 2);
}

TEST(CloudSave, TheGameGoesUpByItselfAtTheEndAndAfterFiveMinutesOfPlay) {
    Server server;
    Device d;
    {
        OnlineGame g(url(server.port), d);
        ASSERT_TRUE(g.until([&](const json&) { return comparedWithCloud(g); }));
        // The server writes its log line after the reply is out.
        EXPECT_TRUE(g.until([&](const json&) { return server.logged("GET /api/v1/save") == 1; }));
        g.frames(5);
        EXPECT_EQ(server.logged("PUT /api/v1/save"), 0) << "a new game with no copy anywhere";
        g.s.set("PriceUI", "myStationUp", 3);
        g.frames(2);
        g.s.engine().finish(); // the game ends
    }
    EXPECT_EQ(cloudCopy(server, d)["keys"]["myStationUp"], 3);
    EXPECT_EQ(d.services->getString("online.saveVersion", ""), "1");

    OnlineGame g(url(server.port), d);
    ASSERT_TRUE(g.until([&](const json&) { return server.logged("GET /api/v1/save") == 3; }));
    g.s.set("PriceUI", "myStationUp", 4);
    g.s.ok({{"op", "seconds"}, {"s", 290}});
    g.frames(5);
    EXPECT_EQ(server.logged("PUT /api/v1/save"), 1) << "not before five minutes";
    g.s.ok({{"op", "seconds"}, {"s", 15}});
    ASSERT_TRUE(g.until([](const json& s) { return s["lastSync"] == 2; }));
    EXPECT_EQ(cloudCopy(server, d)["keys"]["myStationUp"], 4);
}

TEST(CloudSave, KeepingThisDevicesGameReplacesTheCloudsCopy) {
    Server server;
    Device first;
    playLevel(first, "500", 2);
    uploadFrom(server, first);
    Device second = secondDevice(first);
    playLevel(second, "777000", 6);
    auto game = conflictOn(server, second);
    OnlineGame& b = *game;
    EXPECT_EQ(dialogText(b, "Device"), "THIS DEVICE  $777.0k  LEVEL 6");
    EXPECT_EQ(dialogText(b, "Cloud"), "CLOUD  $500  LEVEL 2");
    press(b, "KeepDevice");
    ASSERT_TRUE(waitForStatus(b, CloudSaveButton::kSaved));
    const json saved = cloudCopy(server, second);
    EXPECT_EQ(saved["version"], 2);
    EXPECT_EQ(saved["keys"]["myMoneyString"], "777000");
}

TEST(CloudSave, BackClosesTheQuestionAndLeavesBothGamesAsTheyWere) {
    Server server;
    Device first;
    playLevel(first, "500", 2);
    uploadFrom(server, first);
    Device second = secondDevice(first);
    playLevel(second, "777000", 6);
    auto game = conflictOn(server, second);
    OnlineGame& b = *game;
    press(b, "Back");
    ASSERT_TRUE(waitForStatus(b, CloudSaveButton::kUnchanged));
    EXPECT_EQ(b.s.engine().scene().find("CloudSaveConflict(Clone)"), nullptr);
    EXPECT_EQ(b.s.get("PriceUI", "myMoney"), 777000);
    EXPECT_EQ(b.s.get("PriceUI", "myStationUp"), 6);
    const json saved = cloudCopy(server, first);
    EXPECT_EQ(saved["version"], 1);
    EXPECT_EQ(saved["keys"]["myMoneyString"], "500");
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
