#pragma once
// An upgrade button (buyMyjniaUp, buyMyjniaGoldUp, ... buyStationUp,
// buyDistributorUp): one logic over the rows of kUpgradeMembers. Each row is
// its own component class, registered under its own name, with its price and
// its copied level registered under the row's names (myBeerUpCena, myBeer,
// ...).
#include "game/shop/SoldOutMarker.h"
#include "game/shop/UpgradeMembers.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Template.h"
#include "platform/ui/CachedText.h"

#include <cstddef>
#include <cstdint>

namespace roadside {

class AudioSource;
class Image;
class TextLabel;

namespace shop {

template <std::size_t I> class UpgradeButton final : public Component {
  public:
    static constexpr const UpgradeMember& member = kUpgradeMembers[I];

    // Copy of the station's money, refreshed every frame and at a press.
    std::int64_t myMoney = 0;
    const Template* soldOutTemplate = nullptr;
    std::int32_t price = member.defaultPrice;
    // Taken from the button's own object on start.
    ObjectRef<Image> image;
    // Not on the station level, which has no icon and no gate.
    ObjectRef<Image> iconImage;
    // Copy of the station counter behind the gate, refreshed every frame.
    std::int32_t levelCopy = 0;
    AudioClip audioBuy;
    // Shows the steps bought and the cap, as in "3/5".
    ObjectRef<TextLabel> m_MyText;

    // The row's public fields, under the row's names, for the registry.
    static void describe(ClassBuilder<UpgradeButton>& c);

    void onStart() override;
    void update() override;
    void onPress() override;
    void onRelease() override;

  private:
    bool gateOpen() const;

    // Steps bought as this button counts them: from the store on start, one
    // more at each of its purchases.
    std::int32_t count = 0;
    // Held from a press to its release; keeps the button white meanwhile.
    bool mouseTouch = false;
    AudioSource* audioSource = nullptr;
    SoldOutMarker soldOut;
    CachedText<std::int32_t> shown_;
};

} // namespace shop

using buyMyjniaUp = shop::UpgradeButton<shop::upgradeIndex("buyMyjniaUp")>;
using buyMyjniaGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyMyjniaGoldUp")>;
using buyRestUp = shop::UpgradeButton<shop::upgradeIndex("buyRestUp")>;
using buyRestGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyRestGoldUp")>;
using buyBeerUp = shop::UpgradeButton<shop::upgradeIndex("buyBeerUp")>;
using buyBeerGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyBeerGoldUp")>;
using buyGarageUp = shop::UpgradeButton<shop::upgradeIndex("buyGarageUp")>;
using buyGarageGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyGarageGoldUp")>;
using buyToiletUp = shop::UpgradeButton<shop::upgradeIndex("buyToiletUp")>;
using buyToiletGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyToiletGoldUp")>;
using buyFriesUp = shop::UpgradeButton<shop::upgradeIndex("buyFriesUp")>;
using buyFriesGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyFriesGoldUp")>;
using buyTurboUp = shop::UpgradeButton<shop::upgradeIndex("buyTurboUp")>;
using buyTurboGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyTurboGoldUp")>;
using buyGroceryUp = shop::UpgradeButton<shop::upgradeIndex("buyGroceryUp")>;
using buyGroceryGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyGroceryGoldUp")>;
using buyHotDogUp = shop::UpgradeButton<shop::upgradeIndex("buyHotDogUp")>;
using buyHotDogGoldUp = shop::UpgradeButton<shop::upgradeIndex("buyHotDogGoldUp")>;
using buyStationUp = shop::UpgradeButton<shop::upgradeIndex("buyStationUp")>;
using buyDistributorUp = shop::UpgradeButton<shop::upgradeIndex("buyDistributorUp")>;

} // namespace roadside
