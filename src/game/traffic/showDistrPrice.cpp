/*
 * Reads nextPrice from the buy button each update and puts it on the label of its own object.
 * Until both the button and the label are found, nothing is written.
 */
#include "game/traffic/showDistrPrice.h"

#include "game/traffic/dystrBuy.h"
#include "platform/CachedFind.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

#include <charconv>

namespace roadside {

ROADSIDE_COMPONENT(showDistrPrice, c) {
    c.field("m_MyText", &showDistrPrice::m_MyText);
}

std::string showDistrPrice::priceText(double price) {
    char digits[400]; // the largest double has 309 digits
    // Fixed notation with precision 0 leaves out the exponent and the decimal point, so 1000.0
    // becomes "1000".
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, price, std::chars_format::fixed, 0);
    // A failed conversion shows just the leading space.
    return ec == std::errc() ? " " + std::string(digits, end) : " ";
}

void showDistrPrice::onStart() {
    m_MyText = gameObject().get<TextLabel>();
    update();
}

void showDistrPrice::update() {
    static thread_local const CachedFind buttonName("ButtonDystrybutor");
    GameObject* o = findObject(buttonName);
    auto* button = o ? o->get<dystrBuy>() : nullptr;
    if (button && m_MyText) shown_.show(*m_MyText, button->nextPrice, &priceText);
}

} // namespace roadside
