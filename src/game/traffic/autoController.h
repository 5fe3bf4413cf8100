#pragma once
// One car: drives in along the road (base speed plus the station's speed
// bonus, braking before the pump), stops just past x = 0, refuels, pays
// litres times the fuel price, then accelerates away and is removed 3 s
// after paying.
#include "platform/Component.h"
#include "platform/Template.h"

#include <cstdint>

namespace roadside {

class priceUp;

class autoController final : public Component {
  public:
    std::int32_t faza = 1;
    float speedTransform = 2;
    float loadFuelTime = 3;
    float currentTime = 0;
    std::int32_t zbiornikLitr = 50;
    const Template* moneyFru = nullptr;
    float myDistUp = 0;

    void update() override;

    // What a tank of `litres` costs at the price; never negative, and exact
    // in 64 bits for any 32-bit price.
    static std::int64_t payment(std::int32_t litres, std::int32_t whole, std::int32_t cents, bool doubled);

  private:
    void pay(priceUp* station);
    void setMoneySize(float size);
};

} // namespace roadside
