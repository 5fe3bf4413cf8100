#pragma once
// The station as the status texts show it, read through the protocol.
#include <array>
#include <cstdint>

namespace roadside::balance {

class Game;

struct Station {
    std::int64_t money = 0;
    std::int64_t earned = 0; // lifetime earnings
    int priceWhole = 0;
    int priceCents = 0;
    int cars = 0;
    int dispensers = 0;
    int stationLevel = 0;
    int tapBonus = 0;
    int carBonus = 0;
    int speedBonus = 0;
    bool expOverlay = false;
    bool moneyOverlay = false;
    std::array<bool, 27> achievements{};

    double price() const { return priceWhole + priceCents / 100.0; }
    int achievementCount() const {
        int n = 0;
        for (bool a : achievements)
            n += a;
        return n;
    }
};

Station readStation(Game& game);
// Only the money and lifetime earnings: around a purchase.
std::int64_t readMoney(Game& game);
std::int64_t readEarned(Game& game);

} // namespace roadside::balance
