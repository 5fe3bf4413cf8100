#pragma once
// Which keys make up the saved game and what a sound value of each looks
// like, for stores that read storage they cannot trust (a browser's, which
// the player or another page may have changed). Integer keys hold any
// 32-bit integer; the money holds plain signed decimal text.
#include "platform/PreferenceStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roadside::savedKeys {

// One key of the saved game: an integer with the value a missing key reads
// as, or the money's text.
struct GameKey {
    std::string key;
    bool money = false;
    std::int32_t fallback = 0;
};

// Every key of the saved game: the station's integers, the money, the
// dispenser count and the achievement flags ("Achivment0".."Achivment26").
// What a copy of the game (the cloud save) carries.
const std::vector<GameKey>& gameKeys();

enum class Verdict {
    Unknown, // not a key of the saved game: ignored
    Sound,
    Damaged, // a key of the saved game whose value the game cannot use
};

// `value` is nothing when the stored text could not be read as a value at all.
Verdict check(std::string_view key, const std::optional<StoreValue>& value);

} // namespace roadside::savedKeys
