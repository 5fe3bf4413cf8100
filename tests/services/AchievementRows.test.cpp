// The 27 achievements as the player earns them in the game's own scene, with
// every row written out here: index, unlock operation, identifier constant
// and its build setting, store key, and the ladders with their thresholds. A wrong name, index or
// threshold in the achievement list fails here.
#include "game/services/Varnholt.h"
#include "platform/games/GameServicesClient.h"
#include "support/ShippedScene.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace roadside;

namespace {

// One achievement. Rows must stand in index order without gaps, because earned() and the ladder
// test use the index as the position in kRows.
struct AchievementRow {
    int index;
    // Looked up by this exact name in the class info of GPGSSetup.
    const char* operation;
    // The identifier the game should pass to reportProgress().
    const char* id;
    // The build setting that the identifier constant must hold.
    const char* setting;
    // The store entry that holds 1 once the achievement is earned. The spelling is part of the key
    // and must match letter for letter.
    const char* storeKey;
};

// clang-format off
const std::vector<AchievementRow> kRows{
    {0,  "RookieStationOperator",        Varnholt::achievement_rookie_station_operator,         ROADSIDE_ACHIEVEMENT_ROOKIE_STATION_OPERATOR,        "Achivment0"},
    {1,  "AdvancedStationOperator",      Varnholt::achievement_advanced_station_operator,       ROADSIDE_ACHIEVEMENT_ADVANCED_STATION_OPERATOR,      "Achivment1"},
    {2,  "AmazingStationOperator",       Varnholt::achievement_amazing_station_operator,        ROADSIDE_ACHIEVEMENT_AMAZING_STATION_OPERATOR,       "Achivment2"},
    {3,  "GreatStationOperator",         Varnholt::achievement_great_station_operator,          ROADSIDE_ACHIEVEMENT_GREAT_STATION_OPERATOR,         "Achivment3"},
    {4,  "SupernaturalStationOperator",  Varnholt::achievement_supernatural_station_operator,   ROADSIDE_ACHIEVEMENT_SUPERNATURAL_STATION_OPERATOR,  "Achivment4"},
    {5,  "ExpertStationOperator",        Varnholt::achievement_expert_station_operator,         ROADSIDE_ACHIEVEMENT_EXPERT_STATION_OPERATOR,        "Achivment5"},
    {6,  "NoviceFingerOperator",         Varnholt::achievement_novice_finger_operator,          ROADSIDE_ACHIEVEMENT_NOVICE_FINGER_OPERATOR,         "Achivment6"},
    {7,  "AdvancedFingerOperator",       Varnholt::achievement_advanced_finger_operator,        ROADSIDE_ACHIEVEMENT_ADVANCED_FINGER_OPERATOR,       "Achivment7"},
    {8,  "IndestructibleFingerOperator", Varnholt::achievement_indestructible_finger_operator,  ROADSIDE_ACHIEVEMENT_INDESTRUCTIBLE_FINGER_OPERATOR, "Achivment8"},
    {9,  "SpiritedFingerOperator",       Varnholt::achievement_spirited_finger_operator,        ROADSIDE_ACHIEVEMENT_SPIRITED_FINGER_OPERATOR,       "Achivment9"},
    {10, "NoviceGasStationWorker",       Varnholt::achievement_novice_gas_station_worker,       ROADSIDE_ACHIEVEMENT_NOVICE_GAS_STATION_WORKER,      "Achivment10"},
    {11, "GasStationWorkerAdvanced",     Varnholt::achievement_gas_station_worker_advanced,     ROADSIDE_ACHIEVEMENT_GAS_STATION_WORKER_ADVANCED,    "Achivment11"},
    {12, "AmazingGasStationWorker",      Varnholt::achievement_amazing_gas_station_worker,      ROADSIDE_ACHIEVEMENT_AMAZING_GAS_STATION_WORKER,     "Achivment12"},
    {13, "SpaceGasStationWorker",        Varnholt::achievement_space_gas_station_worker,        ROADSIDE_ACHIEVEMENT_SPACE_GAS_STATION_WORKER,       "Achivment13"},
    {14, "SuperhumanGasStationWorker",   Varnholt::achievement_superhuman_gas_station_worker,   ROADSIDE_ACHIEVEMENT_SUPERHUMAN_GAS_STATION_WORKER,  "Achivment14"},
    {15, "NoviceBusinessman",            Varnholt::achievement_novice_businessman,              ROADSIDE_ACHIEVEMENT_NOVICE_BUSINESSMAN,             "Achivment15"},
    {16, "AdvancedBusinessman",          Varnholt::achievement_advanced_businessman,            ROADSIDE_ACHIEVEMENT_ADVANCED_BUSINESSMAN,           "Achivment16"},
    {17, "SharkBusinessman",             Varnholt::achievement_shark_businessman,               ROADSIDE_ACHIEVEMENT_SHARK_BUSINESSMAN,              "Achivment17"},
    {18, "GlobalBusinessman",            Varnholt::achievement_global_businessman,              ROADSIDE_ACHIEVEMENT_GLOBAL_BUSINESSMAN,             "Achivment18"},
    {19, "GalacticBusinessman",          Varnholt::achievement_galactic_businessman,            ROADSIDE_ACHIEVEMENT_GALACTIC_BUSINESSMAN,           "Achivment19"},
    {20, "DivineBusinessman",            Varnholt::achievement_divine_businessman,              ROADSIDE_ACHIEVEMENT_DIVINE_BUSINESSMAN,             "Achivment20"},
    {21, "BartenderNovice",              Varnholt::achievement_bartender_novice,                ROADSIDE_ACHIEVEMENT_BARTENDER_NOVICE,               "Achivment21"},
    {22, "AdvancedBartender",            Varnholt::achievement_advanced_bartender,              ROADSIDE_ACHIEVEMENT_ADVANCED_BARTENDER,             "Achivment22"},
    {23, "ExpertBartender",              Varnholt::achievement_expert_bartender,                ROADSIDE_ACHIEVEMENT_EXPERT_BARTENDER,               "Achivment23"},
    {24, "NoviceBuilder",                Varnholt::achievement_novice_builder,                  ROADSIDE_ACHIEVEMENT_NOVICE_BUILDER,                 "Achivment24"},
    {25, "AdvancedBuilder",              Varnholt::achievement_advanced_builder,                ROADSIDE_ACHIEVEMENT_ADVANCED_BUILDER,               "Achivment25"},
    {26, "ExpertBuilder",                Varnholt::achievement_expert_builder,                  ROADSIDE_ACHIEVEMENT_EXPERT_BUILDER,                 "Achivment26"},
};

// One step of a ladder: the achievement at `index` is earned when the quantity reaches
// `threshold`, that value included.
struct Tier {
    int index;
    std::int32_t threshold;
};

// A quantity of the scene and the achievements it earns as it grows. The tiers must be in rising
// threshold order, since the test climbs them in one scene without going back.
struct LadderRow {
    // The component and field of the quantity.
    const char* component;
    // The field name handed to setField(), so it must match the component's own spelling.
    const char* quantity;
    std::vector<Tier> tiers;
};

// Together the ladders name each index from 0 to 26 exactly once (6 + 4 + 5 + 4 + 1 + 1 + 3 + 3 =
// 27), so every row of kRows is also reached through its quantity. The three money ladders use
// separate fields: 19 needs totalMoneyM at 1, whatever totalMoneyK holds.
const std::vector<LadderRow> kLadders{
    {"priceUp",      "totalCars",   {{0, 10}, {1, 50}, {2, 100}, {3, 500}, {4, 2000}, {5, 10000}}},
    {"priceUp",      "priceGas",    {{6, 2}, {7, 6}, {8, 21}, {9, 101}}},
    {"dystrybutors", "dystrCount",  {{10, 5}, {11, 10}, {12, 20}, {13, 30}, {14, 40}}},
    {"priceUp",      "totalMoneyK", {{15, 1}, {16, 5}, {17, 50}, {18, 200}}},
    {"priceUp",      "totalMoneyM", {{19, 1}}},
    {"priceUp",      "totalMoneyB", {{20, 1}}},
    {"priceUp",      "myBeerUp",    {{21, 1}, {22, 5}, {23, 10}}},
    {"priceUp",      "myStationUp", {{24, 2}, {25, 4}, {26, 6}}},
};
// clang-format on

// Records the identifiers reported, in order.
struct Reports final : GameServicesClient {
    std::vector<std::string> ids;
    // The sign-in is left unanswered, so everything these tests see earned and reported happens
    // without a sign-in result.
    void authenticate(std::function<void(SignInStatus)>) override {}
    void activate() override {}
    // Only the identifier is kept; the completion callback is dropped, so earning must not wait
    // for the service to confirm.
    void reportProgress(const std::string& id, double, std::function<void(bool)>) override {
        ids.push_back(id);
    }
    void reportScore(std::int64_t, const std::string&, std::function<void(bool)>) override {}
    void showAchievements() override {}
    void showLeaderboard(const std::string&) override {}
};

// The shipped scene with the recording client in place.
struct ServicesScene : test::ShippedScene {
    Reports reports;
    ServicesScene() : test::ShippedScene(false) {
        // The client has to be installed before load() and the first frame, otherwise reports made
        // at the start would be missed.
        engine.services().games = &reports;
        load();
        frames(1);
    }
    // Reads the saved flag and not the component's copy. A missing entry counts as not earned, and
    // so does any number other than 1.
    bool earned(int index) {
        auto v = stored(kRows[static_cast<std::size_t>(index)].storeKey);
        return v && std::get<std::int32_t>(*v) == 1;
    }
};

} // namespace

// Calls the 27 operations in index order in one scene, and after each checks the saved flag, the
// component's flag and, at the end, the reported identifiers.
TEST(AchievementRows, EachUnlockOperationEarnsItsOwnIndexAndIdentifier) {
    ServicesScene s;
    // The final comparison covers the whole list, so it must start empty: a fresh scene has
    // nothing earned to report.
    ASSERT_TRUE(s.reports.ids.empty());
    Component* gpgs = s.component("GPGSSetup");
    ASSERT_NE(gpgs, nullptr);
    std::vector<std::string> expected;
    for (const AchievementRow& r : kRows) {
        SCOPED_TRACE(r.operation);
        // Compares the text, as two equal C strings need not share an address. It catches a
        // constant tied to the wrong build setting even where the game uses the constant
        // consistently.
        EXPECT_STREQ(r.id, r.setting);
        const OperationInfo* op = gpgs->classInfo()->operation(r.operation);
        // A misspelt or unregistered operation ends the test here, before the pointer is used.
        ASSERT_NE(op, nullptr);
        op->invoke(*gpgs);
        EXPECT_TRUE(s.earned(r.index));
        // The flag is kept twice, in the store and in this array of the component; both must
        // change at the same index.
        EXPECT_EQ(s.field("GPGSSetup", "arcivmentSuccess")[static_cast<std::size_t>(r.index)], 1);
        // Because the rows go upwards, the next flag must still be unset, which exposes an
        // operation that also writes its neighbour. Row 26 has no next row and is left out.
        if (r.index + 1 < static_cast<int>(kRows.size())) {
            EXPECT_FALSE(s.earned(r.index + 1));
        }
        expected.emplace_back(r.id);
    }
    // Comparing the full list in order also catches an achievement reported twice, one not
    // reported, and two identifiers swapped.
    EXPECT_EQ(s.reports.ids, expected);
}

// Raises each quantity to one below a threshold and then onto it, with a frame after each change
// so the game can react. For totalCars that is 9, 10, 49, 50, 99, 100 and so on; a threshold of 1
// is tried with 0 first.
TEST(AchievementRows, EachLadderEarnsItsTiersAtTheirThresholdsAndNotBelow) {
    for (const LadderRow& l : kLadders) {
        SCOPED_TRACE(l.quantity);
        // Each ladder gets a new scene, since the count at the end needs a start with nothing
        // earned.
        ServicesScene s;
        for (const Tier& t : l.tiers) {
            SCOPED_TRACE(t.index);
            // The lower tiers stay earned while this one is tested, so a failure here concerns
            // this threshold alone.
            s.setField(l.component, l.quantity, t.threshold - 1);
            s.frames(1);
            EXPECT_FALSE(s.earned(t.index)) << "earned below " << t.threshold;
            s.setField(l.component, l.quantity, t.threshold);
            s.frames(1);
            EXPECT_TRUE(s.earned(t.index)) << "not earned at " << t.threshold;
            // Calling back() on an empty list would be undefined, so the test stops here if
            // nothing was reported.
            ASSERT_FALSE(s.reports.ids.empty());
            // The step from one below to the threshold adds a single tier, so the newest report
            // must be this one.
            EXPECT_EQ(s.reports.ids.back(), kRows[static_cast<std::size_t>(t.index)].id);
        }
        // Nothing outside the ladder was earned on the way.
        int earned = 0;
        for (const AchievementRow& r : kRows)
            earned += s.earned(r.index) ? 1 : 0;
        // The ladder's own tiers were checked one by one above, so an equal total leaves no room
        // for another: totalCars must end with exactly 6.
        EXPECT_EQ(earned, static_cast<int>(l.tiers.size()));
    }
}
