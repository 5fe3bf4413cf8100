// The keys a cloud save carries: the whole saved game goes up and comes
// back as it was, every achievement flag with it, and values the game could
// not use are left out on the way back.
#include "game/services/CloudSaveButton.h"
#include "platform/MemoryStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace roadside;
using nlohmann::json;

namespace {

// clang-format off
const std::vector<std::string> kFlags{
    "Achivment0",  "Achivment1",  "Achivment2",  "Achivment3",  "Achivment4",  "Achivment5",  "Achivment6",
    "Achivment7",  "Achivment8",  "Achivment9",  "Achivment10", "Achivment11", "Achivment12", "Achivment13",
    "Achivment14", "Achivment15", "Achivment16", "Achivment17", "Achivment18", "Achivment19", "Achivment20",
    "Achivment21", "Achivment22", "Achivment23", "Achivment24", "Achivment25", "Achivment26",
};
// clang-format on

struct IntRow {
    const char* key;
    std::int32_t value;
};

// A played game: a few of each kind of key, values far from their defaults.
const std::vector<IntRow> kPlayed{
    {"totalCars", 4821},  {"totalPrice", 37},  {"totalPriceCent", 55}, {"totalMoney", 120},
    {"totalMoneyK", 999}, {"totalMoneyM", 3},  {"totalMoneyB", 1},     {"myjnia", 2},
    {"beer", 1},          {"hotDog", 2},       {"myStationUp", 5},     {"myDistUp", 4},
    {"myBeerUp", 10},     {"myBeerGoldUp", 5}, {"myMyjniaGoldUp", 3},  {"totalDistributors", 6},
};

// Uploaded as text and read back, as the server keeps it.
json throughTheCloud(const json& keys) {
    // A non-negative integer comes back from parsing as nlohmann's unsigned kind even if it was
    // stored as signed, so the restore has to accept what the text yields.
    return json::parse(keys.dump());
}

} // namespace

// Each flag is set to 1 because a new game uploads 0: a flag dropped on either leg would show as a
// difference.
TEST(CloudSaveKeys, EveryAchievementFlagGoesUpAndComesBack) {
    MemoryStore device;
    for (const std::string& k : kFlags)
        device.setInt(k, 1);
    const json up = savedGameKeys(device);
    // A key that is absent yields null here, which is not 1, so the failure names the flag.
    for (const std::string& k : kFlags)
        EXPECT_EQ(up.value(k, json()), 1) << k;

    MemoryStore other;
    restoreSavedGame(other, throughTheCloud(up));
    for (const std::string& k : kFlags)
        EXPECT_EQ(other.getInt(k, 0), 1) << k;
}

// The money is text because 5000000000 is beyond the 32-bit limit of 2147483647. In the summary it
// reads as $5.0b, and the level agrees with the 5 in myStationUp.
TEST(CloudSaveKeys, ThePlayedGameComesBackWithItsMoney) {
    MemoryStore device;
    for (const IntRow& r : kPlayed)
        device.setInt(r.key, r.value);
    device.setString("myMoneyString", "5000000000");
    const json up = savedGameKeys(device);
    EXPECT_EQ(up["myMoneyString"], "5000000000");
    EXPECT_EQ(up["myStationUp"], 5);
    EXPECT_EQ(savedGameSummary(up), "$5.0b  LEVEL 5");

    MemoryStore other;
    restoreSavedGame(other, throughTheCloud(up));
    // The fallback of -1 appears nowhere in kPlayed, so a key that was not restored cannot pass by
    // chance.
    for (const IntRow& r : kPlayed)
        EXPECT_EQ(other.getInt(r.key, -1), r.value) << r.key;
    EXPECT_EQ(other.getString("myMoneyString", ""), "5000000000");
}

// An empty store must still upload full values, since a restore elsewhere has to replace what that
// device holds. Some counters start at 1, not 0, and the last flag is number 26.
TEST(CloudSaveKeys, ANewGameGoesUpWithItsDefaults) {
    const MemoryStore fresh;
    const json up = savedGameKeys(fresh);
    EXPECT_EQ(up["totalPrice"], 1);
    EXPECT_EQ(up["myStationUp"], 1);
    EXPECT_EQ(up["totalDistributors"], 1);
    EXPECT_EQ(up["myMoneyString"], "0");
    EXPECT_EQ(up["Achivment26"], 0);
    EXPECT_FALSE(up.contains("Achivment27"));
}

TEST(CloudSaveKeys, ValuesTheGameCannotUseAreLeftAsTheyWere) {
    struct Row {
        const char* key;
        json value;
    };
    // The rows cover text for a number, a fraction, 2147483648 (one above the 32-bit maximum), the
    // largest unsigned 64-bit value (which a careless cast would turn into -1), null, a number for
    // the money text, and money text that is no number or has a plus sign.
    const std::vector<Row> rows{
        {"totalCars", "12"},           {"totalPrice", 1.5},
        {"myStationUp", 2147483648LL}, {"myDistUp", 18446744073709551615ULL},
        {"Achivment3", nullptr},       {"myMoneyString", 42},
        {"myMoneyString", "abc"},      {"myMoneyString", "+42"},
    };
    // A new store for each row, seeded with 7, shows that the bad value neither replaced nor
    // erased the old one: an erased number would read as 0.
    for (const Row& r : rows) {
        MemoryStore store;
        store.setInt("totalCars", 7);
        store.setInt("totalPrice", 7);
        store.setInt("myStationUp", 7);
        store.setInt("myDistUp", 7);
        store.setInt("Achivment3", 7);
        store.setString("myMoneyString", "7");
        restoreSavedGame(store, json{{r.key, r.value}});
        if (std::string(r.key) == "myMoneyString")
            EXPECT_EQ(store.getString(r.key, ""), "7") << r.value;
        else
            EXPECT_EQ(store.getInt(r.key, 0), 7) << r.key << " " << r.value;
    }
}
