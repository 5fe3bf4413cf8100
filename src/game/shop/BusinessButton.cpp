#include "game/shop/BusinessButton.h"

#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Registry.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Graphic.h"

#include <utility>

namespace roadside::shop {

template <std::size_t I> void BusinessButton<I>::onStart() {
    audioSource = gameObject().template get<AudioSource>();
    image = gameObject().template get<Image>();
    level = store().getInt(member.storeKey, 0);
    // A plain button counts any stored level but 0 as bought, so a level
    // outside 0..2 still shows it sold.
    bool sold = member.tier == BusinessTier::Plain ? level != 0 : level >= 2;
    if (sold) soldOut.show(gameObject(), soldOutTemplate);
}

template <std::size_t I> void BusinessButton<I>::update() {
    if (priceUp* station = findStation(*this)) {
        myMoney = station->myMoney;
        if (member.tier == BusinessTier::Gold) level = station->*member.counter;
    }
    if (member.tier == BusinessTier::Gold && level >= 1) tint(iconImage, kWhite);
    bool green = level == levelToBuy(member.tier) && showsAffordable(myMoney, price);
    tint(image, green ? kAffordable : kWhite);
}

template <std::size_t I> void BusinessButton<I>::onPress() {
    priceUp* station = findStation(*this);
    if (!station) return;
    myMoney = station->myMoney;
    std::int32_t& counter = station->*member.counter;
    if (!canPay(station->myMoney, price) || counter != levelToBuy(member.tier)) return;
    tint(image, member.pressedTint);
    station->myMoney -= price;
    counter = counter + 1;
    level = levelToBuy(member.tier) + 1;
    soldOut.show(gameObject(), soldOutTemplate);
    playPurchase(audioSource, audioBuy);
}

template <std::size_t I> void BusinessButton<I>::onRelease() {
    tint(image, kWhite);
}

namespace {

template <std::size_t I> void describe(ClassBuilder<BusinessButton<I>>& c) {
    using B = BusinessButton<I>;
    c.field("myMoney", &B::myMoney)
        .field("soldOutTemplate", &B::soldOutTemplate)
        .field(B::member.priceField, &B::price)
        .field("image", &B::image);
    if (B::member.tier == BusinessTier::Gold) c.field("iconImage", &B::iconImage);
    c.field("audioBuy", &B::audioBuy);
}

template <std::size_t... I> bool registerAll(std::index_sequence<I...>) {
    return (registerComponent<BusinessButton<I>>(kBusinessMembers[I].className, &describe<I>) && ...);
}

[[maybe_unused]] const bool registered = registerAll(std::make_index_sequence<kBusinessMembers.size()>{});

} // namespace
} // namespace roadside::shop
