#pragma once
// The keys that make up the saved game, and what a sound value of each
// looks like, for stores that read storage they cannot trust (a browser's,
// which the player or another page may have changed) and for the cloud
// save, which carries every one of them. Integer keys hold any 32-bit
// integer; the money holds plain signed decimal text.
#include "game/station/StationKeys.h"
#include "platform/PreferenceStore.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace roadside::savedKeys {

struct Key {
    std::string key;
    stationKeys::Stored stored;
    std::int64_t initial; // the value of a missing key
};

// The whole saved game: the station's values, the dispenser count and the
// achievement flags, in that order.
std::span<const Key> all();

// "Achivment0" .. "Achivment26": whether the achievement of that index was earned.
std::string achievementFlag(int index);

enum class Verdict {
    Unknown, // not a key of the saved game: ignored
    Sound,
    Damaged, // a key of the saved game whose value the game cannot use
};

// `value` is nothing when the stored text could not be read as a value at all.
Verdict check(std::string_view key, const std::optional<StoreValue>& value);

} // namespace roadside::savedKeys
