/*
 * Runs a shop button that sells one tier of a business. Start reads the saved level, update copies
 * the station's money and picks the tint, and a press tests the station's own money and counter
 * before it pays, raises the counter and shows the sold-out marker. The constant at the end
 * registers the class over the rows of the member table.
 */
#include "game/shop/BusinessButton.h"

#include "game/ComponentFamily.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Graphic.h"

namespace roadside::shop {

template <std::size_t I> void BusinessButton<I>::onStart() {
    audioSource = gameObject().template get<AudioSource>();
    image = gameObject().template get<Image>();
    level = store().getInt(member.storeKey(), stationKeys::initialOf(member.counter));
    // A plain button counts any stored level but 0 as bought, so a level
    // outside 0..2 still shows it sold.
    bool sold = member.tier == BusinessTier::Plain ? level != 0 : level >= 2;
    if (sold) soldOut.show(gameObject(), soldOutTemplate);
}

template <std::size_t I> void BusinessButton<I>::update() {
    // Without a station the last copies stay in use for the tint.
    if (priceUp* station = findPriceUp(*this)) {
        myMoney = station->myMoney;
        // The plain tier's purchase raises this same counter. A Gold button has to follow it,
        // since the step from 0 to 1 is what makes its level equal levelToBuy.
        if (member.tier == BusinessTier::Gold) level = station->*member.counter;
    }
    if (member.tier == BusinessTier::Gold && level >= 1) tint(iconImage, kWhite);
    bool green = level == levelToBuy(member.tier) && showsAffordable(myMoney, price);
    tint(image, green ? kAffordable : kWhite);
}

template <std::size_t I> void BusinessButton<I>::onPress() {
    priceUp* station = findPriceUp(*this);
    if (!station) return;
    myMoney = station->myMoney;
    std::int32_t& counter = station->*member.counter;
    // The level must match exactly: a Gold button refuses at 0 and again at 2. At a price of
    // 10000, money of 10000 already buys, though green starts at 10002.
    if (!canPay(station->myMoney, price) || counter != levelToBuy(member.tier)) return;
    pressTint(image, member.pressedTint);
    station->myMoney -= price;
    // The counter is 0 or 1 here, so the step cannot overflow.
    counter = counter + 1;
    level = levelToBuy(member.tier) + 1;
    soldOut.show(gameObject(), soldOutTemplate);
    playPurchase(audioSource, audioBuy);
}

template <std::size_t I> void BusinessButton<I>::onRelease() {
    tint(image, kWhite);
}

template <std::size_t I> void BusinessButton<I>::describe(ClassBuilder<BusinessButton>& c) {
    c.field("myMoney", &BusinessButton::myMoney)
        .field("soldOutTemplate", &BusinessButton::soldOutTemplate)
        .field(member.priceField, &BusinessButton::price)
        .field("image", &BusinessButton::image);
    if (member.tier == BusinessTier::Gold) c.field("iconImage", &BusinessButton::iconImage);
    c.field("audioBuy", &BusinessButton::audioBuy);
}

namespace {
[[maybe_unused]] const bool registered =
    registerFamily<BusinessButton>(std::make_index_sequence<kBusinessMembers.size()>{});
} // namespace
} // namespace roadside::shop
