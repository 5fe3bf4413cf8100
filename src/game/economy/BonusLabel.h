#pragma once
// The three bonus labels (clickBonusText, carBonusText, speedBonusText): one
// logic over the rows of kBonusLabels. Each frame a label writes its bonus
// sum of the station state as "<prefix>" + sum + " point", as in
// "click bonus +2 point".
#include "game/station/priceUp.h"
#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/ui/CachedText.h"
#include "platform/ui/TextLabel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace roadside {

struct BonusLabelMember {
    const char* className;
    std::int32_t priceUp::*sum;
    const char* prefix;
};

inline constexpr std::array<BonusLabelMember, 3> kBonusLabels{{
    {"clickBonusText", &priceUp::my_ClickBonus, "click bonus +"},
    {"carBonusText", &priceUp::my_CarBonus, "car bonus +"},
    {"speedBonusText", &priceUp::my_SpeedBonus, "speed bonus +"},
}};

constexpr std::size_t bonusLabelIndex(std::string_view className) {
    for (std::size_t i = 0; i < kBonusLabels.size(); ++i)
        if (className == kBonusLabels[i].className) return i;
    return kBonusLabels.size();
}

template <std::size_t I> class BonusLabel final : public Component {
  public:
    static constexpr const BonusLabelMember& member = kBonusLabels[I];

    // Taken from the label's own object on start.
    ObjectRef<TextLabel> m_MyText;

    static void describe(ClassBuilder<BonusLabel>& c);

    void onStart() override;
    void update() override;

  private:
    CachedText<std::int32_t> shown_;
};

using clickBonusText = BonusLabel<bonusLabelIndex("clickBonusText")>;
using carBonusText = BonusLabel<bonusLabelIndex("carBonusText")>;
using speedBonusText = BonusLabel<bonusLabelIndex("speedBonusText")>;

} // namespace roadside
