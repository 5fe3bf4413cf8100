/*
 * Runs the button that sells one more dispenser. Each frame update copies the row's count and the
 * station's money and derives the price from them; onPress decides on those copies but writes to
 * the station and the row themselves. The row notices its raised count in its own update.
 */
#include "game/traffic/dystrBuy.h"

#include "game/shop/PurchaseRules.h"
#include "game/station/ObjectNames.h"
#include "game/station/SafeMath.h"
#include "game/station/priceUp.h"
#include "game/traffic/dystrybutors.h"
#include "platform/CachedFind.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

#include <cmath>

namespace roadside {

ROADSIDE_COMPONENT(dystrBuy, c) {
    c.field("nextPrice", &dystrBuy::nextPrice)
        .field("myMoney", &dystrBuy::myMoney)
        .field("dystrCount", &dystrBuy::dystrCount)
        .field("image", &dystrBuy::image)
        .field("audioBuy", &dystrBuy::audioBuy)
        .field("audioSource", &dystrBuy::audioSource)
        .op("OnPress", &dystrBuy::onPress)
        .op("OnRelease", &dystrBuy::onRelease);
}

double dystrBuy::priceFor(std::int32_t count) {
    // A count of 1 gives 1000 and a count of 3 gives 4000; each dispenser doubles the price.
    return static_cast<double>(std::ldexp(1.0f, count) * 500.0f);
}

void dystrBuy::onStart() {
    image = gameObject().get<Image>();
    audioSource = gameObject().get<AudioSource>();
}

void dystrBuy::update() {
    static thread_local const CachedFind rowName(names::kDispenserRow);
    if (GameObject* o = findObject(rowName))
        if (auto* row = o->get<dystrybutors>()) {
            dystrCount = row->dystrCount;
            nextPrice = priceFor(dystrCount);
        }
    if (priceUp* p = findPriceUp(*this)) myMoney = p->myMoney;
    // At a price of 1000 the tint turns green from 1002, while onPress already accepts 1000 and
    // refuses 999.
    shop::tint(image, nextPrice < static_cast<double>(myMoney) - 1 ? shop::kAffordable : kWhite);
}

void dystrBuy::onPress() {
    // Compared as doubles, so money at the price buys; a price this test
    // lets through is below 2^63 and converts to 64 bits exactly.
    if (!(nextPrice < static_cast<double>(myMoney) + 1)) return;
    shop::pressTint(image, shop::kPressed);
    GameObject* o = findObject(names::kDispenserRow);
    auto* row = o ? o->get<dystrybutors>() : nullptr;
    // Checked before any money is taken, so a missing row costs the player nothing.
    if (!row) return;
    if (priceUp* p = findPriceUp(*this))
        p->myMoney = saturatingAdd(p->myMoney, -static_cast<std::int64_t>(nextPrice));
    row->dystrCount = saturatingAdd(row->dystrCount, 1);
    shop::playPurchase(audioSource, audioBuy);
}

void dystrBuy::onRelease() {
    shop::tint(image, kWhite);
}

} // namespace roadside
