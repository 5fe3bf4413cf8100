#pragma once
// What the three bonus labels share: each frame they write one bonus sum of
// the station state as "<prefix>" + sum + " point".
#include "game/economy/priceUp.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <string>

namespace roadside {

inline void showBonus(const Component& from, TextLabel* label, std::int32_t priceUp::*sum,
                      const char* prefix) {
    priceUp* p = findPriceUp(from);
    if (p && label) label->text = prefix + std::to_string(p->*sum) + " point";
}

} // namespace roadside
