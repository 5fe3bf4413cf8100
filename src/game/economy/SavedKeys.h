#pragma once
// Which keys make up the saved game and what a sound value of each looks
// like, for stores that read storage they cannot trust (a browser's, which
// the player or another page may have changed). Integer keys hold any
// 32-bit integer; the money holds plain signed decimal text.
#include "platform/PreferenceStore.h"

#include <optional>
#include <string_view>

namespace roadside::savedKeys {

enum class Verdict {
    Unknown, // not a key of the saved game: ignored
    Sound,
    Damaged, // a key of the saved game whose value the game cannot use
};

// `value` is nothing when the stored text could not be read as a value at all.
Verdict check(std::string_view key, const std::optional<StoreValue>& value);

} // namespace roadside::savedKeys
