// Which stored values the saved game can use: every key of the saved game
// with the type it must hold, the money's text checked as the station reads
// it, and keys of no one's as unknown.
#include "game/services/SavedKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace roadside;
using savedKeys::Verdict;

namespace {

// One stored value and the verdict expected for it. A key can appear in several rows, since each
// row is checked without any store.
struct Row {
    const char* key;
    std::optional<StoreValue> value; // nothing: text that is no value at all
    Verdict verdict;
};

// Counters and flags must be 32-bit integers, and a negative one such as -3 is still Sound because
// only the type counts. Money must be text: a minus sign is allowed, but a plus sign or a leading
// space is not, and 99999999999999999999 is too large for 64 bits. lastSeenUtc is also text, but
// must not be negative. Flag names are exact: 27 is past the last one, and "01" is not another
// spelling of 1. An unknown key stays Unknown even when its value is unreadable, while a known key
// then counts as Damaged.
TEST(SavedKeys, EachKeyAcceptsItsOwnTypeAndSoundMoneyOnly) {
    // clang-format off
    const std::vector<Row> rows{
        {"totalCars",          std::int32_t{12},                Verdict::Sound},
        {"totalCars",          std::string("12"),               Verdict::Damaged},
        {"totalPrice",         std::int32_t{-3},                Verdict::Sound},
        {"myBeerGoldUp",       std::int32_t{5},                 Verdict::Sound},
        {"totalDistributors",  std::int32_t{4},                 Verdict::Sound},
        {"totalDistributors",  std::string("4"),                Verdict::Damaged},
        {"Achivment0",         std::int32_t{1},                 Verdict::Sound},
        {"Achivment26",        std::int32_t{1},                 Verdict::Sound},
        {"Achivment26",        std::string("1"),                Verdict::Damaged},
        {"myMoneyString",      std::string("5000000000"),       Verdict::Sound},
        {"myMoneyString",      std::string("-17"),              Verdict::Sound},
        {"myMoneyString",      std::string("abc"),              Verdict::Damaged},
        {"myMoneyString",      std::string("+42"),              Verdict::Damaged},
        {"myMoneyString",      std::string(" 42"),              Verdict::Damaged},
        {"myMoneyString",      std::string(""),                 Verdict::Damaged},
        {"myMoneyString",      std::string("99999999999999999999"), Verdict::Damaged},
        {"myMoneyString",      std::int32_t{42},                Verdict::Damaged},
        {"Achivment27",        std::int32_t{1},                 Verdict::Unknown},
        {"Achivment01",        std::int32_t{1},                 Verdict::Unknown},
        {"Achivment",          std::int32_t{1},                 Verdict::Unknown},
        {"totalcars",          std::int32_t{1},                 Verdict::Unknown},
        {"debugPanel",         std::string("garbage"),          Verdict::Unknown},
        {"totalPrice",         std::nullopt,                    Verdict::Damaged},
        {"myMoneyString",      std::nullopt,                    Verdict::Damaged},
        {"debugPanel",         std::nullopt,                    Verdict::Unknown},
        {"lastSeenUtc",        std::string("1767225600"),       Verdict::Sound},
        {"lastSeenUtc",        std::string("-60"),              Verdict::Damaged},
        {"lastSeenUtc",        std::string("soon"),             Verdict::Damaged},
        {"lastSeenUtc",        std::int32_t{1767225},           Verdict::Damaged},
        {"earnWhileAway",      std::int32_t{0},                 Verdict::Sound},
        {"earnWhileAway",      std::string("on"),               Verdict::Damaged},
    };
    // clang-format on
    for (const Row& r : rows)
        EXPECT_EQ(savedKeys::check(r.key, r.value), r.verdict) << r.key;
}

// Length alone must not break the check: a number this long has to end in a verdict, not in an
// exception or a value that wrapped around.
TEST(SavedKeys, MoneyOfTenMegabytesOfDigitsIsDamaged) {
    // 10 << 20 is 10485760, so the text is that many sevens. Each character is a valid digit,
    // which leaves the size of the number as the reason to refuse it.
    EXPECT_EQ(savedKeys::check("myMoneyString", std::string(10 << 20, '7')), Verdict::Damaged);
}

} // namespace
