#pragma once
// Operations that put a bonus overlay on screen directly, for buttons.
#include "platform/Component.h"
#include "platform/Template.h"

namespace roadside {

class rewardForAds final : public Component {
  public:
    const Template* bonusExpTemplate = nullptr;
    const Template* bonusMoneyTemplate = nullptr;

    // One overlay at random, unless one is already running.
    void MyUniqueBonus();
    // These spawn even while an overlay runs.
    void MyBonusExp();
    void MyBonusMoney();

  private:
    void spawnAtSelf(const Template* t);
};

} // namespace roadside
