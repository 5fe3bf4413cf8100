#pragma once
// What a run records: one row per second of game time and the moments of
// purchases, achievements and bonuses.
#include "balance/Station.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roadside {
class MemoryStore;
}

namespace roadside::balance {

struct Row {
    int time_s = 0;
    Station station;
    int purchases = 0;          // so far
    std::int64_t spent = 0;     // so far
    std::int64_t awayMoney = 0; // earned while away, so far
};

struct Event {
    double time_s = 0;
    std::string kind;  // "purchase", "achievement", "video", "bonus", "away"
    std::string what;  // item, achievement or bonus name
    std::string group; // purchase: business, upgrade, ...; achievement: its index
    std::int64_t price = 0;
};

struct RunRecord {
    std::string strategy;
    std::uint64_t seed = 0;
    std::vector<Row> rows;
    std::vector<Event> events;
    std::string error; // why the run stopped early, or ""
    // The game as it was saved at the end of the run.
    std::shared_ptr<MemoryStore> save;
};

} // namespace roadside::balance
