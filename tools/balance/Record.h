#pragma once
// What a run records: one row per second of game time and the moments of
// purchases, achievements and bonuses.
#include <cstdint>
#include <string>
#include <vector>

namespace roadside::balance {

struct Row {
    int time_s = 0;
    std::int64_t money = 0;
    std::int64_t total_money = 0; // lifetime earnings, all four groups
    double price = 0;
    int cars = 0;
    int dispensers = 0;
    int station_level = 0;
    int tap_bonus = 0;
    int car_bonus = 0;
    int speed_bonus = 0;
    int purchases = 0;      // so far
    std::int64_t spent = 0; // so far
    int bonus_exp = 0;      // 1 while the exp overlay is on
    int bonus_money = 0;    // 1 while the money overlay is on
    int achievements = 0;   // earned so far
};

struct Event {
    double time_s = 0;
    std::string kind;  // "purchase", "achievement", "video", "bonus"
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
};

} // namespace roadside::balance
