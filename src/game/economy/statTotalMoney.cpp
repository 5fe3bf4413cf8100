/*
 * Moves lifetime earnings from the units group up into larger groups and shows the result. The
 * carry changes the shared priceUp fields themselves, not a copy, and a large amount takes several
 * updates to settle.
 */
#include "game/economy/statTotalMoney.h"

#include "game/station/SafeMath.h"
#include "game/station/priceUp.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(statTotalMoney, c) {
    c.field("m_MyText", &statTotalMoney::m_MyText);
}

void statTotalMoney::carry(priceUp& s) {
    const std::int32_t t = s.totalMoney;
    std::int32_t step = 0;
    // Each threshold equals its step times 1000, so the units never go negative: 11500 becomes 500
    // with 11 thousands added, while 5400 becomes 4400 and carries again next frame.
    if (t >= 111000)
        step = 111;
    else if (t >= 11000)
        step = 11;
    else if (t >= 1000)
        step = 1;
    if (step) {
        s.totalMoney = t - step * 1000;
        s.totalMoneyK = saturatingAdd(s.totalMoneyK, step);
    }
    // Checked after the step above, so 999 thousands plus 1 turns into one more million in the
    // same call.
    if (s.totalMoneyK >= 1000) {
        s.totalMoneyK -= 1000;
        s.totalMoneyM = saturatingAdd(s.totalMoneyM, 1);
    }
    if (s.totalMoneyM >= 1000) {
        s.totalMoneyM -= 1000;
        s.totalMoneyB = saturatingAdd(s.totalMoneyB, 1);
    }
}

std::string statTotalMoney::earningsText(const priceUp& s) {
    const std::string head = "TOTAL MONEY  ";
    auto pair = [&](std::int32_t hi, std::int32_t lo, const char* unit) {
        return head + std::to_string(hi) + "," + std::to_string(lo) + unit;
    };
    if (s.totalMoneyB >= 1) return pair(s.totalMoneyB, s.totalMoneyM, "b");
    if (s.totalMoneyM >= 1) return pair(s.totalMoneyM, s.totalMoneyK, "m");
    if (s.totalMoneyK >= 1) return pair(s.totalMoneyK, s.totalMoney, "k");
    return head + std::to_string(s.totalMoney);
}

void statTotalMoney::onStart() {
    m_MyText = gameObject().get<TextLabel>();
}

void statTotalMoney::update() {
    priceUp* p = findPriceUp(*this);
    if (!p) return;
    // Runs before the text is made, and even without a label.
    carry(*p);
    if (m_MyText)
        shown_.show(*m_MyText, {p->totalMoneyB, p->totalMoneyM, p->totalMoneyK, p->totalMoney},
                    [p](const auto&) { return earningsText(*p); });
}

} // namespace roadside
