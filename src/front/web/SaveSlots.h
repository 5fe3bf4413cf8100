#pragma once
// The two save slots of the web store, as plain functions over texts, so
// the rule is the same in the page and in a native test: a save writes the
// whole state as one record {"generation":N,"values":{...}} into the slot
// that does not hold the newest record, so the newest stays whole while the
// other is replaced; reading picks the whole record of the higher
// generation. A record that does not parse is not whole and is passed over.
#include "game/services/SavedKeys.h"
#include "platform/store/ChangeSet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roadside::web {

using KeyCheck =
    std::function<savedKeys::Verdict(std::string_view key, const std::optional<StoreValue>& value)>;

inline constexpr std::array<const char*, 2> kSlotNames{"save.0", "save.1"};

// 0 or 1 for a slot's item name ("save.0", "save.1"), -1 for any other.
int slotOf(std::string_view key);

// One slot's record, as read.
struct SlotRecord {
    bool whole = false;
    std::int64_t generation = 0;
    ChangeSet::Values values;         // the sound values of keys the game knows
    std::vector<std::string> damaged; // keys the game knows with values it cannot use
};

SlotRecord readSlot(const std::string& text, const KeyCheck& check);

// The slot whose record the game loads: the whole one of the higher
// generation, slot 0 when both are of the same; -1 when neither is whole.
int newestWholeSlot(const std::array<SlotRecord, 2>& slots);

// The slot the next save writes: the one that does not hold the newest
// record (slot 0 when there is none).
int slotToWrite(int newestSlot);

// The text of a record of these values at this generation.
std::string recordText(std::int64_t generation, const ChangeSet::Values& values);

} // namespace roadside::web
