#pragma once
// One game of the default scene from a new save, played by one strategy for
// a span of game time, recorded second by second.
#include "balance/Record.h"
#include "balance/Strategy.h"

#include <cstdint>

namespace roadside::balance {

RunRecord playGame(const Strategy& strategy, std::uint64_t seed, int minutes);

} // namespace roadside::balance
