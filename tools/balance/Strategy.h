#pragma once
// The scripted players: how often each taps the price board, what it buys
// and whether it watches the rewarded video whenever one is offered.
#include <span>
#include <string>
#include <string_view>

namespace roadside::balance {

enum class BuyRule {
    Never,     // buys nothing
    Cheapest,  // the cheapest purchase it can afford, as soon as it can
    BestValue, // saves for the most bonus per price; the rest cheapest first once no bonus is left
    PumpsFirst // saves for the next dispenser; anything else only from money above its price
};

struct Strategy {
    std::string_view name;
    int tapsPerSecond;
    BuyRule buys;
    bool watchesVideo;
    std::string_view summary;
    // Plays this many seconds, then is away for awaySeconds (the game runs
    // the absence as at a start after it), and again; 0: never away.
    int playSeconds = 0;
    int awaySeconds = 0;
};

// Every strategy, in the order the charts list them.
std::span<const Strategy> strategies();
// The strategies that never leave the game (all but "sessions").
std::span<const Strategy> stayingStrategies();
// The strategy of that name, or null.
const Strategy* findStrategy(std::string_view name);
// "idle, tapper, ..." for messages and the usage text.
std::string strategyNames();

} // namespace roadside::balance
