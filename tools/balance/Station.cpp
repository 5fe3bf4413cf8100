/*
 * Reads the station's figures through the game's protocol, field by field, from the price board,
 * the dispenser row and the services object. No frame is run between the reads, so one Station
 * describes a single moment. A refused read shows up in the game's error(), not here.
 */
#include "balance/Station.h"

#include "balance/Game.h"
#include "game/station/BonusOverlays.h"
#include "game/station/ObjectNames.h"
#include "game/station/StationKeys.h"

namespace roadside::balance {
namespace {
constexpr const char* kPrice = names::kPriceBoard;
namespace f = stationField;
} // namespace

std::int64_t readMoney(Game& game) {
    return game.integer(kPrice, f::myMoney);
}

// Lifetime earnings lie in four fields split by thousands: parts B 0, M 2, K 35 and rest 400 give
// 2,035,400.
std::int64_t readEarned(Game& game) {
    return game.integer(kPrice, f::totalMoneyB) * 1'000'000'000LL +
           game.integer(kPrice, f::totalMoneyM) * 1'000'000LL +
           game.integer(kPrice, f::totalMoneyK) * 1'000LL + game.integer(kPrice, f::totalMoney);
}

Station readStation(Game& game) {
    Station s;
    s.money = readMoney(game);
    s.earned = readEarned(game);
    s.priceWhole = static_cast<int>(game.integer(kPrice, f::priceGas));
    s.priceCents = static_cast<int>(game.integer(kPrice, f::priceGasCent));
    s.cars = static_cast<int>(game.integer(kPrice, f::totalCars));
    s.dispensers = static_cast<int>(game.integer(names::kDispenserRow, "dystrCount"));
    s.stationLevel = static_cast<int>(game.integer(kPrice, f::myStationUp));
    s.tapBonus = static_cast<int>(game.integer(kPrice, f::my_ClickBonus));
    s.carBonus = static_cast<int>(game.integer(kPrice, f::my_CarBonus));
    s.speedBonus = static_cast<int>(game.integer(kPrice, f::my_SpeedBonus));
    s.expOverlay = game.count(bonus::kExpOverlay) > 0;
    s.moneyOverlay = game.count(bonus::kMoneyOverlay) > 0;
    // A flag counts as achieved only when it is the integer 1. A null reply, or fewer flags than
    // slots, leaves the remaining slots false.
    nlohmann::json flags = game.get(names::kServices, "arcivmentSuccess");
    for (std::size_t i = 0; i < s.achievements.size() && flags.is_array() && i < flags.size(); ++i)
        s.achievements[i] = flags[i].is_number_integer() && flags[i].get<int>() == 1;
    return s;
}

} // namespace roadside::balance
