#include "game/economy/moneyUp.h"

#include "game/station/priceUp.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

#include <cmath>

namespace roadside {

ROADSIDE_COMPONENT(moneyUp, c) {
    c.field("m_MyText", &moneyUp::m_MyText);
}

namespace {
// The quotient in single precision with one decimal; a tie rounds away from
// zero (1250 reads 1.3k). The float's exact value times 10 fits a double
// exactly, so the rounding is decided on the true quotient.
std::string oneDecimal(std::int64_t money, float divisor, const char* unit) {
    const float q = static_cast<float>(money) / divisor;
    const auto tenths = std::llround(static_cast<double>(q) * 10.0);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + unit;
}
} // namespace

std::string moneyUp::moneyText(std::int64_t m) {
    if (m < 1000) return " " + std::to_string(m);
    if (m < 1000000) return oneDecimal(m, 1000.0f, "k");
    if (m < 1000000000) return oneDecimal(m, 1000000.0f, "m");
    return oneDecimal(m, 1000000000.0f, "b");
}

void moneyUp::onStart() {
    m_MyText = gameObject().get<TextLabel>();
}

void moneyUp::update() {
    priceUp* p = findPriceUp(*this);
    if (p && m_MyText) shown_.show(*m_MyText, p->myMoney, [](std::int64_t v) { return moneyText(v); });
}

} // namespace roadside
