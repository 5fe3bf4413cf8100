#pragma once
// A business button (buyMyjnia, buyMyjniaGold, ... buyHotDogGold): one logic
// over the rows of kBusinessMembers. Each row is its own component class,
// registered under its own name, with its price registered under the row's
// price name (BeerCena, myjniaCena, ...).
#include "game/shop/BusinessMembers.h"
#include "game/shop/SoldOutMarker.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Template.h"

#include <cstddef>
#include <cstdint>

namespace roadside {

class AudioSource;
class Image;

namespace shop {

template <std::size_t I> class BusinessButton final : public Component {
  public:
    static constexpr const BusinessMember& member = kBusinessMembers[I];

    // Copy of the station's money, refreshed every frame and at a press.
    std::int64_t myMoney = 0;
    const Template* soldOutTemplate = nullptr;
    std::int32_t price = member.defaultPrice;
    // Taken from the button's own object on start.
    ObjectRef<Image> image;
    // Gold tier only: brightened once the plain tier is owned.
    ObjectRef<Image> iconImage;
    AudioClip audioBuy;

    // The row's public fields, under the row's names, for the registry.
    static void describe(ClassBuilder<BusinessButton>& c);

    void onStart() override;
    void update() override;
    void onPress() override;
    void onRelease() override;

  private:
    // Own copy of the business level. The plain tier sets it only on start
    // and at its own purchase; the Gold tier also copies it every frame.
    std::int32_t level = 0;
    AudioSource* audioSource = nullptr;
    SoldOutMarker soldOut;
};

} // namespace shop

using buyMyjnia = shop::BusinessButton<shop::businessIndex("buyMyjnia")>;
using buyMyjniaGold = shop::BusinessButton<shop::businessIndex("buyMyjniaGold")>;
using buyRestaurant = shop::BusinessButton<shop::businessIndex("buyRestaurant")>;
using buyRestaurantGold = shop::BusinessButton<shop::businessIndex("buyRestaurantGold")>;
using buyBeer = shop::BusinessButton<shop::businessIndex("buyBeer")>;
using buyBeerGold = shop::BusinessButton<shop::businessIndex("buyBeerGold")>;
using buyGarage = shop::BusinessButton<shop::businessIndex("buyGarage")>;
using buyGarageGold = shop::BusinessButton<shop::businessIndex("buyGarageGold")>;
using buyToilet = shop::BusinessButton<shop::businessIndex("buyToilet")>;
using buyToiletGold = shop::BusinessButton<shop::businessIndex("buyToiletGold")>;
using buyFries = shop::BusinessButton<shop::businessIndex("buyFries")>;
using buyFriesGold = shop::BusinessButton<shop::businessIndex("buyFriesGold")>;
using buyTurbo = shop::BusinessButton<shop::businessIndex("buyTurbo")>;
using buyTurboGold = shop::BusinessButton<shop::businessIndex("buyTurboGold")>;
using buyGrocery = shop::BusinessButton<shop::businessIndex("buyGrocery")>;
using buyGroceryGold = shop::BusinessButton<shop::businessIndex("buyGroceryGold")>;
using buyHotDog = shop::BusinessButton<shop::businessIndex("buyHotDog")>;
using buyHotDogGold = shop::BusinessButton<shop::businessIndex("buyHotDogGold")>;

} // namespace roadside
