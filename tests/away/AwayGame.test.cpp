// The time away in the game's own scene, through the protocol: a start
// after an absence, the lever, the summary, achievements earned away, a
// page shown again, and the real binary killed right after a start.
#include "game/away/AwayKeys.h"
#include "support/ProtocolProcess.h"
#include "support/ProtocolSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using namespace roadside;
using nlohmann::json;

namespace {

// Starts the game over a store prepared as an earlier run would have left it, then reads the
// outcome back from the scene through protocol operations. A fixed wall clock and seed make the
// expected figures exact: absences are written as offsets from one moment, and that moment is the
// session's now. Some tests instead run an absence inside a live session, by the away operation or
// by moving its wall clock. The last one uses separate processes over one file, because what
// survives a kill can only be seen from outside the process.
constexpr std::int64_t kNow = 1'767'225'600; // 2026-01-01 00:00:00 UTC
constexpr const char* kSummary = "AwayWelcome(Clone)";

protocol::Options at(std::int64_t now, std::uint64_t seed = 1) {
    protocol::Options o;
    o.now = now;
    o.seed = seed;
    return o;
}

// A store that remembers which values the game found damaged.
class RecordingStore final : public MemoryStore {
  public:
    // Holds one entry for each report, in order, so a value reported twice would show as two
    // entries and fail the comparison.
    std::vector<std::string> damaged;
    void reportDamaged(const std::string& key, const std::string&) override { damaged.push_back(key); }
};

struct Start {
    std::int64_t money, cars, seconds;
    bool summary;
    std::string text, note;
};

// Takes its figures from the live objects, so at least the start must have succeeded. The two
// labels are asked for only when the summary is there. Without one, text and note stay empty,
// which is what the rows expect when nothing counts.
Start read(test::ProtocolSession& s) {
    Start r{};
    r.money = s.get("PriceUI", "myMoney").get<std::int64_t>();
    r.cars = s.get("PriceUI", "totalCars").get<std::int64_t>();
    r.seconds = s.get("AwayEarnings", "lastSeconds").get<std::int64_t>();
    r.summary = s.ok({{"op", "count"}, {"object", kSummary}})["value"] == 1;
    if (r.summary) {
        r.text = s.get(std::string(kSummary) + "/Text", "text", "TextLabel");
        r.note = s.get(std::string(kSummary) + "/Note", "text", "TextLabel");
    }
    return r;
}

TEST(AwayStart, AnAbsenceAtStartCountsByTheRule) {
    struct Row {
        const char* what;
        std::optional<StoreValue> lastSeen;
        int lever;
        std::int64_t seconds, money, cars;
        const char* text;
        const char* note;
    };
    // A car pays 50 here, so two hours give 532 * 50 = 26600. The 48 h row has the figures of the
    // 8 h row, because the count stops at 28800 s, and differs only in its note. A last-seen
    // moment in the future counts nothing and is not reported as damaged.
    const Row rows[] = {
        {"away 30 s", std::string(std::to_string(kNow - 30)), 1, 0, 0, 0, "", ""},
        {"away 60 s", std::string(std::to_string(kNow - 60)), 1, 60, 200, 4,
         "While you were away (1 min):\n+200, 4 cars", ""},
        {"away 2 h", std::string(std::to_string(kNow - 7200)), 1, 7200, 26600, 532,
         "While you were away (2 h):\n+26.6k, 532 cars", ""},
        {"away 8 h", std::string(std::to_string(kNow - 28800)), 1, 28800, 106550, 2131,
         "While you were away (8 h):\n+106.6k, 2131 cars", ""},
        {"away 48 h", std::string(std::to_string(kNow - 172800)), 1, 28800, 106550, 2131,
         "While you were away (8 h):\n+106.6k, 2131 cars", "At most 8 h are counted."},
        {"clock set back", std::string(std::to_string(kNow + 7200)), 1, 0, 0, 0, "", ""},
        {"lever off", std::string(std::to_string(kNow - 7200)), 0, 0, 0, 0, "", ""},
        {"first start", std::nullopt, 1, 0, 0, 0, "", ""},
        {"damaged text", std::string("yesterday"), 1, 0, 0, 0, "", ""},
        {"damaged type", std::int32_t{12}, 1, 0, 0, 0, "", ""},
    };
    for (const Row& r : rows) {
        auto store = std::make_shared<RecordingStore>();
        // A first start leaves the key out altogether, which must not be reported as damage. A
        // moment belongs in the store as text, so the integer row takes the other branch to plant
        // a value of the wrong type.
        if (r.lastSeen) {
            if (const auto* text = std::get_if<std::string>(&*r.lastSeen))
                store->setString(away::kLastSeen, *text);
            else
                store->setInt(away::kLastSeen, std::get<std::int32_t>(*r.lastSeen));
        }
        // The lever and the last-seen moment must be in the store before the session is made,
        // since the absence is counted at the start.
        store->setInt(away::kLever, r.lever);
        test::ProtocolSession s(at(kNow), store);
        ASSERT_EQ(s.startError(), "") << r.what;
        s.ok({{"op", "frames"}, {"n", 1}});
        const Start got = read(s);
        EXPECT_EQ(got.seconds, r.seconds) << r.what;
        EXPECT_EQ(got.money, r.money) << r.what;
        EXPECT_EQ(got.cars, r.cars) << r.what;
        // The summary is expected exactly when the row has a text: the test looks at its first
        // character, which is the terminator for an empty string.
        EXPECT_EQ(got.summary, *r.text != 0) << r.what;
        EXPECT_EQ(got.text, r.text) << r.what;
        EXPECT_EQ(got.note, r.note) << r.what;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test on the row's name.
        const bool damaged = std::string(r.what).rfind("damaged", 0) == 0;
        EXPECT_EQ(store->damaged,
                  damaged ? std::vector<std::string>{away::kLastSeen} : std::vector<std::string>{})
            << r.what;
        // Whatever came before, the store now holds this start's moment.
        EXPECT_EQ(s.ok({{"op", "store"}, {"key", away::kLastSeen}})["value"], std::to_string(kNow)) << r.what;
    }
}

TEST(AwayStart, TheSameSeedAndAbsenceGiveTheSameMoney) {
    std::vector<std::int64_t> money;
    for (std::uint64_t seed : {7u, 7u, 8u}) {
        auto store = std::make_shared<MemoryStore>();
        store->setString(away::kLastSeen, std::to_string(kNow - 5000));
        // A balance of 100 and a price of 3 and 7 hundredths, so that neither the starting money
        // nor the price is a default.
        store->setString("myMoneyString", "100");
        store->setInt("totalPrice", 3);
        store->setInt("totalPriceCent", 7);
        test::ProtocolSession s(at(kNow, seed), store);
        s.ok({{"op", "frames"}, {"n", 1}});
        money.push_back(s.get("PriceUI", "myMoney").get<std::int64_t>());
    }
    EXPECT_EQ(money[0], money[1]);
    // 50 litres at 3.07 pay 153 a car.
    EXPECT_EQ((money[0] - 100) % 153, 0);
    // The remainder check alone would also pass if nothing had been earned, as 0 % 153 is 0.
    EXPECT_GT(money[0], 100);
}

TEST(AwayStart, TheBonusesThePlayerLeftMakeCarsComeFasterAndTheDispensersQuicker) {
    auto plain = std::make_shared<MemoryStore>();
    plain->setString(away::kLastSeen, std::to_string(kNow - 3600));
    // A copy of the plain store, so both games have the same absence and differ only by the
    // bonuses set below.
    auto bought = std::make_shared<MemoryStore>(*plain);
    for (const char* key : {"myjnia", "restaurant", "beer"})
        bought->setInt(key, 2);
    bought->setInt("myBeerUp", 10);
    test::ProtocolSession a(at(kNow), plain), b(at(kNow), bought);
    a.ok({{"op", "frames"}, {"n", 1}});
    b.ok({{"op", "frames"}, {"n", 1}});
    // Every 13.5 s on average without the car bonus; exactly every 10 s with all of it.
    EXPECT_EQ(a.get("AwayEarnings", "lastCars"), 266);
    // An hour holds 360 intervals of 10 s. The first car pays only after its spawn and its drive
    // to the pump, more than one interval in, which leaves 359.
    EXPECT_EQ(b.get("AwayEarnings", "lastCars"), 359);
}

TEST(AwayStart, AchievementsReachedAwayAreEarnedAndReported) {
    auto store = std::make_shared<MemoryStore>();
    store->setString(away::kLastSeen, std::to_string(kNow - 7200));
    test::ProtocolSession s(at(kNow), store);
    s.ok({{"op", "frames"}, {"n", 2}});
    // 532 cars and 26.6k earned: the car ladder to 500 and the thousands to 5.
    for (int flag : {0, 1, 2, 3})
        EXPECT_EQ(s.ok({{"op", "store"}, {"key", "Achivment" + std::to_string(flag)}})["value"], 1) << flag;
    // Null means the key was never written: the next achievement must stay unearned, not merely be
    // stored as 0.
    EXPECT_EQ(s.ok({{"op", "store"}, {"key", "Achivment4"}})["value"], nullptr);
    // The total is kept in two parts, thousands and the rest: 26600 is 26 and 600.
    EXPECT_EQ(s.get("PriceUI", "totalMoneyK"), 26);
    EXPECT_EQ(s.get("PriceUI", "totalMoney"), 600);
    const json state = s.ok({{"op", "services"}, {"action", "state"}});
    EXPECT_GE(state["reports"].size(), 4u);
}

TEST(AwayOp, RunsAnAbsenceNowAndTellsWhatCounted) {
    test::ProtocolSession s(at(kNow));
    s.ok({{"op", "frames"}, {"n", 1}});
    struct Row {
        long long asked, counted;
    };
    // Below the minute, within the cap and beyond it. The rows share one session, so the balance
    // is taken anew before each and only that row's gain is compared with the reply.
    for (const Row& r : {Row{30, 0}, Row{7200, 7200}, Row{172800, 28800}}) {
        const std::int64_t before = s.get("PriceUI", "myMoney").get<std::int64_t>();
        const json reply = s.ok({{"op", "away"}, {"seconds", r.asked}});
        EXPECT_EQ(reply["seconds"], r.counted) << r.asked;
        EXPECT_EQ(s.get("PriceUI", "myMoney").get<std::int64_t>() - before,
                  reply["money"].get<std::int64_t>());
        if (r.counted == 7200) {
            EXPECT_EQ(reply["money"], 26600);
            EXPECT_EQ(reply["cars"], 532);
        }
    }
    // A negative or absent length must be refused, not taken as zero.
    EXPECT_FALSE(s.send(R"({"op":"away","seconds":-1})")["ok"]);
    EXPECT_FALSE(s.send(R"({"op":"away"})")["ok"]);
}

TEST(AwayOp, TheCapIsASettingAndTheSummarySaysWhenItWasReached) {
    test::ProtocolSession s(at(kNow));
    s.ok({{"op", "frames"}, {"n", 1}});
    // 5400 s is 1 h 30 min, so the first absence below goes over the cap and the second meets it
    // exactly. Meeting it counts in full and must leave the note empty.
    s.set("AwayEarnings", "capSeconds", 5400);
    EXPECT_EQ(s.ok({{"op", "away"}, {"seconds", 7200}})["seconds"], 5400);
    EXPECT_EQ(s.get(std::string(kSummary) + "/Note", "text", "TextLabel"), "At most 1 h 30 min are counted.");
    EXPECT_EQ(s.ok({{"op", "away"}, {"seconds", 5400}})["seconds"], 5400);
    s.ok({{"op", "frames"}, {"n", 1}}); // the summary before it goes at the end of the frame
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", kSummary}})["value"], 1);
    EXPECT_EQ(s.get(std::string(kSummary) + "/Note", "text", "TextLabel"), "");
}

TEST(AwaySummary, TheCloseButtonTakesItAway) {
    test::ProtocolSession s(at(kNow));
    s.ok({{"op", "frames"}, {"n", 1}});
    // 8040 s is 2 h and 14 min, and 594 cars at 50 make 29700, shown as 29.7k.
    s.ok({{"op", "away"}, {"seconds", 8040}});
    EXPECT_EQ(s.get(std::string(kSummary) + "/Text", "text", "TextLabel"),
              "While you were away (2 h 14 min):\n+29.7k, 594 cars");
    s.ok({{"op", "click"}, {"object", std::string(kSummary) + "/Close"}});
    // The summary goes at the end of a frame, so one has to run before it is counted.
    s.ok({{"op", "frames"}, {"n", 1}});
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", kSummary}})["value"], 0);
}

TEST(AwayLever, OnInANewGameSavedWhenFlippedAndOffCountsNothing) {
    auto store = std::make_shared<MemoryStore>();
    test::ProtocolSession s(at(kNow), store);
    s.ok({{"op", "frames"}, {"n", 1}});
    EXPECT_EQ(s.get("SettingsPanel/LeverAway", "isOn"), 1);
    EXPECT_EQ(s.get("SettingsPanel/LeverAway/Switch", "sprite", "Image"), "lever_on");
    s.ok({{"op", "click"}, {"object", "SettingsPanel/LeverAway"}});
    EXPECT_EQ(s.get("SettingsPanel/LeverAway", "isOn"), 0);
    EXPECT_EQ(s.get("SettingsPanel/LeverAway/Switch", "sprite", "Image"), "lever_off");
    // No frame has run since the click, so the flip itself must have written the value.
    EXPECT_EQ(s.ok({{"op", "store"}, {"key", away::kLever}})["value"], 0);
    EXPECT_EQ(s.ok({{"op", "away"}, {"seconds", 7200}})["seconds"], 0);
    // A new game has the lever on, so finding it off after the restart shows that the stored value
    // was read.
    test::ProtocolSession again = s.restart();
    again.ok({{"op", "frames"}, {"n", 1}});
    EXPECT_EQ(again.get("SettingsPanel/LeverAway", "isOn"), 0);
}

TEST(AwayShownAgain, AJumpOfTheWallClockUnderARunningGameCountsAsAway) {
    test::ProtocolSession s(at(kNow));
    s.ok({{"op", "frames"}, {"n", 60}});
    // A money bonus with 30 s left when the page was hidden.
    s.ok({{"op", "call"}, {"object", "BonusGrant"}, {"operation", "MyBonusMoney"}});
    s.ok({{"op", "seconds"}, {"s", 90}});
    // The bonus must still be running here, or the doubled payments checked below could not occur.
    ASSERT_EQ(s.ok({{"op", "count"}, {"object", "CanvasBonusMoney(Clone)"}})["value"], 1);
    // Hidden for two hours: the clock jumps while no frame runs.
    std::int64_t jump = 0;
    const Clock& clock = s.engine().clock();
    // The jump is captured by reference and is still 0, so changing the source moves nothing yet.
    // Adding the game's own time keeps the wall clock in step with the frames, and only the
    // assignment below looks like an absence.
    s.engine().wallClock().setSource(
        [&] { return kNow + static_cast<std::int64_t>(clock.preciseTime()) + jump; });
    jump = 7200;
    const std::int64_t before = s.get("PriceUI", "myMoney").get<std::int64_t>();
    s.ok({{"op", "frames"}, {"n", 2}});
    EXPECT_EQ(s.get("AwayEarnings", "lastSeconds"), 7200);
    const std::int64_t cars = s.get("AwayEarnings", "lastCars").get<std::int64_t>();
    const std::int64_t money = s.get("AwayEarnings", "lastMoney").get<std::int64_t>();
    // Two or three cars paid double in the bonus's last 30 s.
    EXPECT_GE(money, (cars + 2) * 50);
    // With 532 cars, for example, the money must lie between 26700 and 26750: each car paid double
    // adds another 50.
    EXPECT_LE(money, (cars + 3) * 50);
    // A lower bound only, because the two frames also run the station itself, which may add money
    // of its own.
    EXPECT_GE(s.get("PriceUI", "myMoney").get<std::int64_t>() - before, money);
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", "CanvasBonusMoney(Clone)"}})["value"], 0)
        << "the bonus ran out its time";
    EXPECT_EQ(s.ok({{"op", "count"}, {"object", kSummary}})["value"], 1);
    // And the game goes on seeing the clock: nothing more counts.
    s.ok({{"op", "frames"}, {"n", 120}});
    EXPECT_EQ(s.get("AwayEarnings", "lastSeconds"), 7200);
    EXPECT_EQ(s.get("AwayEarnings", "lastCars"), cars);
}

// The real binary over a real file: the money an absence brought and the
// moment it ends reach the file together, so a game killed right after
// its start does not earn the same absence again at the next one.
TEST(AwayBinary, AGameKilledRightAfterStartEarnsNothingExtraNextTime) {
    test::TempDir dir("roadside-away");
    const std::string file = dir.file("save.sqlite");
    // Each call starts a new process over the same file with its own fixed moment, so the file is
    // all that passes from one game to the next.
    auto game = [&](std::int64_t now) {
        return std::make_unique<test::ProtocolProcess>(
            std::vector<std::string>{"--store", file, "--now", std::to_string(now)});
    };
    auto money = [](test::ProtocolProcess& p) {
        return p.send(R"({"op":"get","object":"PriceUI","field":"myMoney"})")["value"].get<std::int64_t>();
    };
    {
        auto p = game(kNow);
        p->send(R"({"op":"frames","n":2})");
        EXPECT_EQ(p->finish(), 0);
    }
    std::int64_t afterAway = 0;
    {
        auto p = game(kNow + 7200);
        p->send(R"({"op":"frames","n":2})"); // one fixed step commits
        afterAway = money(*p);
        EXPECT_EQ(afterAway, 26600);
        // SIGKILL cannot be caught, so nothing can be saved on the way out, and the next game
        // finds only what was already committed. The expected status is 128 plus the signal's
        // number.
        EXPECT_EQ(p->endWith(SIGKILL), 128 + SIGKILL);
    }
    {
        // The same moment as the killed game's. Had only the money reached the file, the two hours
        // would count again and the balance would be 53200; had only the moment, the 26600 would
        // be gone.
        auto p = game(kNow + 7200);
        p->send(R"({"op":"frames","n":2})");
        EXPECT_EQ(money(*p), afterAway);
        EXPECT_EQ(p->send(R"({"op":"get","object":"AwayEarnings","field":"lastSeconds"})")["value"], 0);
        EXPECT_EQ(p->finish(), 0);
    }
}

} // namespace
