/*
 * Reads the station's state out of the running game by object and field name and packs it into a
 * plain Station. readStation builds on readMoney and readEarned, which also serve alone when the
 * full set of reads is not needed.
 */
#include "balance/Station.h"

#include "balance/Game.h"

namespace roadside::balance {
namespace {
constexpr const char* kPrice = "PriceUI";
}

std::int64_t readMoney(Game& game) {
    return game.integer(kPrice, "myMoney");
}

// The total is split over four fields, so 1, 2, 3 and 4 in B, M, K and the last give
// 1,002,003,004.
std::int64_t readEarned(Game& game) {
    return game.integer(kPrice, "totalMoneyB") * 1'000'000'000LL +
           game.integer(kPrice, "totalMoneyM") * 1'000'000LL + game.integer(kPrice, "totalMoneyK") * 1'000LL +
           game.integer(kPrice, "totalMoney");
}

Station readStation(Game& game) {
    Station s;
    s.money = readMoney(game);
    s.earned = readEarned(game);
    s.priceWhole = static_cast<int>(game.integer(kPrice, "priceGas"));
    s.priceCents = static_cast<int>(game.integer(kPrice, "priceGasCent"));
    s.cars = static_cast<int>(game.integer(kPrice, "totalCars"));
    s.dispensers = static_cast<int>(game.integer("Dystrybutory", "dystrCount"));
    s.stationLevel = static_cast<int>(game.integer(kPrice, "myStationUp"));
    s.tapBonus = static_cast<int>(game.integer(kPrice, "my_ClickBonus"));
    s.carBonus = static_cast<int>(game.integer(kPrice, "my_CarBonus"));
    s.speedBonus = static_cast<int>(game.integer(kPrice, "my_SpeedBonus"));
    s.expOverlay = game.count("CanvasBonusExp(Clone)") > 0;
    s.moneyOverlay = game.count("CanvasBonusMoney(Clone)") > 0;
    nlohmann::json flags = game.get("Services", "arcivmentSuccess");
    // Stops at the shorter of the two lists; flags that are missing stay false, as do all when the
    // reply is no array.
    for (std::size_t i = 0; i < s.achievements.size() && flags.is_array() && i < flags.size(); ++i)
        s.achievements[i] = flags[i].is_number_integer() && flags[i].get<int>() == 1;
    return s;
}

} // namespace roadside::balance
