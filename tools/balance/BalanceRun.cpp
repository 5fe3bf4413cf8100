/*
 * Runs a strategy against a new game one second at a time, turning each station reading into a row
 * and changes between two readings into events. The order in the loop matters: the player acts,
 * the station is read, and only then may an absence run, so its effects first show in the next
 * second's row.
 */
#include "balance/BalanceRun.h"

#include "balance/Game.h"
#include "balance/Player.h"
#include "balance/Station.h"
#include "game/services/AchievementTable.h"

#include <string>

namespace roadside::balance {
namespace {

Row rowOf(int second, const Station& s, const Player& player, std::int64_t awayMoney) {
    return {second, s, player.purchases(), player.spent(), awayMoney};
}

// Achievements earned and bonuses begun since the last second.
void noteChanges(const Station& before, const Station& now, double time, std::vector<Event>& events) {
    for (std::size_t i = 0; i < now.achievements.size(); ++i)
        if (now.achievements[i] && !before.achievements[i])
            events.push_back({time, "achievement", kAchievements[i].operation, std::to_string(i), 0});
    if (now.expOverlay && !before.expOverlay) events.push_back({time, "bonus", "exp", "", 0});
    if (now.moneyOverlay && !before.moneyOverlay) events.push_back({time, "bonus", "money", "", 0});
}

} // namespace

RunRecord playGame(const Strategy& strategy, std::uint64_t seed, int minutes) {
    RunRecord record;
    record.strategy = std::string(strategy.name);
    record.seed = seed;
    Game game(seed);
    if (!game.error().empty()) {
        record.error = game.error();
        return record;
    }
    Player player(strategy, game);
    Station last = readStation(game);
    std::int64_t awayMoney = 0;
    // Second 0 is the state before the player acts, so an error-free game of 10 minutes ends with
    // 601 rows.
    record.rows.push_back(rowOf(0, last, player, awayMoney));
    const int seconds = minutes * 60;
    for (int s = 1; s <= seconds && game.error().empty(); ++s) {
        player.playSecond(record.events);
        Station now = readStation(game);
        noteChanges(last, now, game.time(), record.events);
        record.rows.push_back(rowOf(s, now, player, awayMoney));
        last = now;
        // No absence starts at the final second, as no later row would show it: with playSeconds
        // 300 in a 600-second game, only second 300 triggers one.
        if (strategy.playSeconds > 0 && s % strategy.playSeconds == 0 && s < seconds) {
            // The player leaves; the next start runs the absence.
            const auto reply = game.send({{"op", "away"}, {"seconds", strategy.awaySeconds}});
            const std::int64_t earned = reply.value("money", std::int64_t{0});
            awayMoney += earned;
            record.events.push_back({game.time(), "away", std::to_string(strategy.awaySeconds) + " s",
                                     std::to_string(reply.value("cars", 0)) + " cars", earned});
        }
    }
    record.error = game.error();
    record.save = game.finish();
    return record;
}

} // namespace roadside::balance
