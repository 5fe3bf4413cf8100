/*
 * Runs a shop button that sells an upgrade step by step up to a cap. Start loads the count from
 * the store, and update copies the station's money and the gate's level, then tints by them. A
 * press tests the station's current money and counter, but judges the gate by the button's own
 * copies. It then pays, raises the counter and the count, and saves the counter.
 */
#include "game/shop/UpgradeButton.h"

#include "game/ComponentFamily.h"
#include "game/shop/PurchaseRules.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace roadside::shop {

namespace {
// The dispenser upgrade's icon once the station level holds it back.
constexpr Color kHeldBack{25.0f / 255, 25.0f / 255, 25.0f / 255, 1};
} // namespace

template <std::size_t I> bool UpgradeButton<I>::gateOpen() const {
    switch (member.gate) {
    case UpgradeGate::BusinessLevel:
        return levelCopy >= member.openingLevel;
    case UpgradeGate::BelowStationLevel:
        // With a count of 2 the station level must be at least 3. Buying a step can therefore
        // close the gate until the station level rises.
        return count < levelCopy;
    case UpgradeGate::None:
        break;
    }
    return true;
}

template <std::size_t I> void UpgradeButton<I>::onStart() {
    audioSource = gameObject().template get<AudioSource>();
    image = gameObject().template get<Image>();
    count = store().getInt(member.storeKey(), member.storedDefault());
    // A stored count above the cap also shows the marker.
    if (count >= member.cap) soldOut.show(gameObject(), soldOutTemplate);
}

template <std::size_t I> void UpgradeButton<I>::update() {
    if (m_MyText)
        shown_.show(*m_MyText, count, [](std::int32_t v) { return std::to_string(v) + member.textSuffix; });
    if (priceUp* station = findPriceUp(*this)) {
        myMoney = station->myMoney;
        // The station level's row has a null gateCounter, and reading through a null member
        // pointer is undefined, so ungated rows must skip this.
        if constexpr (member.gate != UpgradeGate::None) levelCopy = station->*member.gateCounter;
    }
    // Business upgrades brighten their icon once open and otherwise leave the
    // scene's tint; the dispenser upgrade shows every frame whether the
    // station level holds it back.
    if (member.gate == UpgradeGate::BusinessLevel && gateOpen()) tint(iconImage, kWhite);
    if (member.gate == UpgradeGate::BelowStationLevel) tint(iconImage, gateOpen() ? kWhite : kHeldBack);
    bool green = count < member.cap && showsAffordable(myMoney, price) && !mouseTouch && gateOpen();
    tint(image, green ? kAffordable : kWhite);
}

template <std::size_t I> void UpgradeButton<I>::onPress() {
    // Set before the checks, so a refused press also keeps the button white until its release.
    mouseTouch = true;
    priceUp* station = findPriceUp(*this);
    if (!station) return;
    myMoney = station->myMoney;
    std::int32_t& counter = station->*member.counter;
    if (!canPay(station->myMoney, price) || counter >= member.cap || !gateOpen()) return;
    pressTint(image, kPressed);
    station->myMoney -= price;
    // The counter is below the cap here, so adding one cannot overflow. The count is a separate
    // copy without that bound, hence nextStep.
    counter = counter + 1;
    count = nextStep(count);
    playPurchase(audioSource, audioBuy);
    // The station's counter is what gets stored, so the next start loads that value into count.
    store().setInt(member.storeKey(), counter);
    // With a cap of 5, the purchase that takes the count from 4 to 5 shows the marker.
    if (count >= member.cap) soldOut.show(gameObject(), soldOutTemplate);
}

template <std::size_t I> void UpgradeButton<I>::onRelease() {
    mouseTouch = false;
    tint(image, kWhite);
}

template <std::size_t I> void UpgradeButton<I>::describe(ClassBuilder<UpgradeButton>& c) {
    constexpr bool gated = member.gate != UpgradeGate::None;
    c.field("myMoney", &UpgradeButton::myMoney)
        .field("soldOutTemplate", &UpgradeButton::soldOutTemplate)
        .field(member.priceField, &UpgradeButton::price)
        .field("image", &UpgradeButton::image);
    // An ungated row has a null levelCopyField, so that name must not reach the registry.
    if (gated)
        c.field("iconImage", &UpgradeButton::iconImage)
            .field(member.levelCopyField, &UpgradeButton::levelCopy);
    c.field("audioBuy", &UpgradeButton::audioBuy).field("m_MyText", &UpgradeButton::m_MyText);
}

namespace {
// The bool exists for its initializer, which runs the registration.
[[maybe_unused]] const bool registered =
    registerFamily<UpgradeButton>(std::make_index_sequence<kUpgradeMembers.size()>{});
} // namespace
} // namespace roadside::shop
