#pragma once
// The 27 achievements in index order, expanded from the achievement list:
// the unlock operation of GPGSSetup, the name of its identifier constant in
// Varnholt (also the key of its texts in assets/texts/achievements.json), the
// identifier, and the ladder and threshold that earn it.
#include "game/services/AchievementList.h"
#include "game/services/Varnholt.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace roadside {

// The quantities achievements are earned on, in the order the frame's step
// runs their ladders: station counters first, the dispenser count last.
enum class Ladder { Cars, Price, Thousands, Millions, Billions, Beer, Station, Dispensers };

struct AchievementEntry {
    const char* operation;
    const char* name;
    const char* id;
    Ladder ladder;
    std::int32_t threshold;
};

#define ROADSIDE_ACHIEVEMENT_ENTRY(operation, name, setting, ladder, threshold)                              \
    AchievementEntry{#operation, "achievement_" #name, Varnholt::achievement_##name, Ladder::ladder,         \
                     threshold},

inline constexpr std::array kAchievements{ROADSIDE_ACHIEVEMENTS(ROADSIDE_ACHIEVEMENT_ENTRY)};

#undef ROADSIDE_ACHIEVEMENT_ENTRY

inline constexpr int kAchievementCount = static_cast<int>(kAchievements.size());
static_assert(kAchievementCount == 27);

} // namespace roadside
