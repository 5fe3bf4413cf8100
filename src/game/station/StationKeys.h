#pragma once
// The saved game's values of the station state, expanded from the SAVED rows
// of ROADSIDE_STATION_FIELDS in the same order, with the lookups the other
// subsystems use by field: a key, the value a new game starts from, the
// bonus sums. The dispenser count, saved beside them, belongs to the
// dispenser row.
#include "game/station/priceUp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace roadside::stationKeys {

enum class Bonus { None, ClickLevel, ClickUp, CarLevel, CarUp, SpeedLevel, SpeedUp };
enum class BonusGroup { Click, Car, Speed };

enum class Stored {
    Int,   // a 32-bit integer
    Money, // a 64-bit integer kept as plain signed decimal text
};

struct Value {
    const char* field; // the registered field name
    const char* key;
    Stored stored;
    std::int64_t initial;
    std::int64_t wipe;
    Bonus bonus;
    std::int32_t priceUp::*asInt;   // set when stored is Int
    std::int64_t priceUp::*asMoney; // set when stored is Money
};

namespace detail {
constexpr std::int32_t priceUp::*intMember(std::int32_t priceUp::*m) {
    return m;
}
constexpr std::int32_t priceUp::*intMember(std::int64_t priceUp::*) {
    return nullptr;
}
constexpr std::int64_t priceUp::*moneyMember(std::int32_t priceUp::*) {
    return nullptr;
}
constexpr std::int64_t priceUp::*moneyMember(std::int64_t priceUp::*m) {
    return m;
}
constexpr Stored storedAs(std::int32_t priceUp::*) {
    return Stored::Int;
}
constexpr Stored storedAs(std::int64_t priceUp::*) {
    return Stored::Money;
}
#define ROADSIDE_STATION_VALUE(name, key, type, initial, wipe, bonus)                                        \
    Value{#name, key,          storedAs(&priceUp::name),  initial,                                           \
          wipe,  Bonus::bonus, intMember(&priceUp::name), moneyMember(&priceUp::name)},
#define ROADSIDE_STATION_SKIP(name, type, initial)
inline constexpr Value kValuesList[] = {
    ROADSIDE_STATION_FIELDS(ROADSIDE_STATION_VALUE, ROADSIDE_STATION_SKIP)};
#undef ROADSIDE_STATION_VALUE
#undef ROADSIDE_STATION_SKIP
} // namespace detail

inline constexpr std::size_t kValueCount = std::size(detail::kValuesList);
inline constexpr std::array<Value, kValueCount> kValues = std::to_array(detail::kValuesList);

// The dispenser count, a field of the dispenser row ("dystrybutors.dystrCount").
inline constexpr const char* kDistributors = "totalDistributors";
inline constexpr std::int32_t kDistributorsInitial = 1;
inline constexpr std::int32_t kDistributorsWipe = 1;

// The index in kValues of a saved field; kValueCount for a field that is not saved.
constexpr std::size_t indexOf(std::int32_t priceUp::*member) {
    for (std::size_t i = 0; i < kValueCount; ++i)
        if (kValues[i].asInt == member) return i;
    return kValueCount;
}
constexpr std::size_t indexOf(std::int64_t priceUp::*member) {
    for (std::size_t i = 0; i < kValueCount; ++i)
        if (kValues[i].asMoney == member) return i;
    return kValueCount;
}

// The saved key and the initial value of a field; a compile error in
// constant evaluation for a field that is not saved.
template <class M> constexpr const char* keyOf(M member) {
    const std::size_t i = indexOf(member);
    return i < kValueCount ? kValues[i].key : throw "not a saved field of the station";
}
constexpr std::int32_t initialOf(std::int32_t priceUp::*member) {
    const std::size_t i = indexOf(member);
    return i < kValueCount ? static_cast<std::int32_t>(kValues[i].initial)
                           : throw "not a saved field of the station";
}

inline constexpr const char* kMoney = keyOf(&priceUp::myMoney);

constexpr BonusGroup groupOf(Bonus b) {
    switch (b) {
    case Bonus::ClickLevel:
    case Bonus::ClickUp:
        return BonusGroup::Click;
    case Bonus::CarLevel:
    case Bonus::CarUp:
        return BonusGroup::Car;
    default:
        return BonusGroup::Speed;
    }
}
constexpr bool isUpgrade(Bonus b) {
    return b == Bonus::ClickUp || b == Bonus::CarUp || b == Bonus::SpeedUp;
}

// The group's levels whole plus its upgrade counters divided by
// `upgradeDivisor` (each truncated), summed in 64 bits so damaged stored
// counters cannot overflow, then clamped to 32 bits.
std::int32_t bonusSum(const priceUp& p, BonusGroup group, std::int32_t upgradeDivisor);

// Plain signed decimal, as the save writes it; nothing for any other text.
std::optional<std::int64_t> parseMoney(const std::string& text);

} // namespace roadside::stationKeys

// The registered name of each station field, for code that reads them
// through the protocol: stationField::myMoney is "myMoney".
namespace roadside::stationField {
#define ROADSIDE_STATION_NAME(name, ...) inline constexpr const char* name = #name;
ROADSIDE_STATION_FIELDS(ROADSIDE_STATION_NAME, ROADSIDE_STATION_NAME)
#undef ROADSIDE_STATION_NAME
} // namespace roadside::stationField
