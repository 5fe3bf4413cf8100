#pragma once
// The station state on "PriceUI": fuel price, money, lifetime earnings, cars
// served, business levels, upgrade counters and the three bonus sums. Other
// components find "PriceUI" by name and read or write these fields directly.
// It also counts taps on the main station screen and turns a rewarded-video
// grant into a bonus overlay.
#include "platform/Component.h"
#include "platform/Template.h"
#include "platform/ui/Animator.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <string>

namespace roadside {

class priceUp final : public Component {
  public:
    std::int32_t priceGas = 1;
    std::int32_t priceGasCent = 0;
    std::int32_t priceNext = 1;
    std::int32_t myMyjnia = 0;
    std::int32_t myRestaurant = 0;
    std::int32_t myGarage = 0;
    std::int32_t myTurbo = 0;
    std::int32_t myGrocery = 0;
    std::int32_t myHotDog = 0;
    std::int32_t myToilet = 0;
    std::int32_t myFries = 0;
    std::int32_t myBeer = 0;
    std::int32_t totalMoney = 0;
    std::int32_t totalMoneyK = 0;
    std::int32_t totalMoneyM = 0;
    std::int32_t totalMoneyB = 0;
    std::int32_t totalCars = 0;
    ObjectRef<TextLabel> m_MyText;
    std::int32_t m_pulpitEkran = 3;
    ObjectRef<Animator> animator;
    std::int64_t myMoney = 0;
    std::int32_t myStationUp = 0;
    std::int32_t myDistUp = 0;
    std::int32_t myMyjniaUp = 0;
    std::int32_t myMyjniaGoldUp = 0;
    std::int32_t myRestaurantUp = 0;
    std::int32_t myRestaurantGoldUp = 0;
    std::int32_t myGarageUp = 0;
    std::int32_t myGarageGoldUp = 0;
    std::int32_t myGroceryUp = 0;
    std::int32_t myGroceryGoldUp = 0;
    std::int32_t myHotDogUp = 0;
    std::int32_t myHotDogGoldUp = 0;
    std::int32_t myToiletUp = 0;
    std::int32_t myToiletGoldUp = 0;
    std::int32_t myTurboUp = 0;
    std::int32_t myTurboGoldUp = 0;
    std::int32_t myFriesUp = 0;
    std::int32_t myFriesGoldUp = 0;
    std::int32_t myBeerUp = 0;
    std::int32_t myBeerGoldUp = 0;
    bool adRewardedTest = false;
    const Template* bonusExpTemplate = nullptr;
    const Template* bonusMoneyTemplate = nullptr;
    std::int32_t my_ClickBonus = 0;
    std::int32_t my_CarBonus = 0;
    std::int32_t my_SpeedBonus = 0;

    void onCreate() override;
    void update() override;

    // The board's text: " 12.05", " 12.50", " 1.00".
    static std::string priceText(std::int32_t whole, std::int32_t cents);

  private:
    void load();
    void recomputeBonuses();
    void grantReward();
    void readScreenIndex();
    void countTap();
};

// The station state of the running scene: "PriceUI"'s priceUp, or nullptr.
priceUp* findPriceUp(const Component& from);

} // namespace roadside
