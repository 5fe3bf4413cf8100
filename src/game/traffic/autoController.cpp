/*
 * Takes one car through the phases in faza: 1 driving in, 2 refuelling until currentTime, 3
 * leaving. The phases are tested in order by separate ifs, so a car can move on more than once in
 * a frame. Payment happens once, in the block that sets phase 3, and goes straight into the
 * station's fields.
 */
#include "game/traffic/autoController.h"

#include "game/station/BonusOverlays.h"
#include "game/station/SafeMath.h"
#include "game/station/priceUp.h"
#include "platform/CachedComponent.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/ui/TextLabel.h"

namespace roadside {

ROADSIDE_COMPONENT(autoController, c) {
    c.field("faza", &autoController::faza)
        .field("speedTransform", &autoController::speedTransform)
        .field("loadFuelTime", &autoController::loadFuelTime)
        .field("currentTime", &autoController::currentTime)
        .field("zbiornikLitr", &autoController::zbiornikLitr)
        .field("moneyFru", &autoController::moneyFru)
        .field("myDistUp", &autoController::myDistUp);
}

std::int64_t autoController::payment(std::int32_t litres, std::int32_t whole, std::int32_t cents,
                                     bool doubled) {
    // Both products of two 32-bit values fit 64 bits, so nothing wraps; the
    // cents part is the truncating division of the product by 100.
    const std::int64_t w = std::int64_t{litres} * whole;
    // 50 litres at 1.05 give 50 whole and 250 / 100 = 2 from the cents, so 52, or 104 when
    // doubled.
    const std::int64_t h = std::int64_t{litres} * cents / 100;
    const std::int64_t pay = std::max<std::int64_t>(0, w + h);
    return doubled ? saturatingAdd(pay, pay) : pay;
}

void autoController::update() {
    const float now = clock().time();
    const float dt = clock().deltaTime();
    GameObject& car = gameObject();
    priceUp* p = findPriceUp(*this);

    if (faza == 1 && p) {
        float speed = speedTransform;
        // These are the counters of the Speed group, but with upgrades at a tenth, so
        // my_SpeedBonus, which takes them at half, cannot stand in. Each is truncated alone: two
        // upgrades at 9 add nothing.
        for (std::int32_t term :
             {p->myTurbo, p->myGrocery, p->myHotDog, p->myHotDogUp / 10, p->myHotDogGoldUp / 10,
              p->myGroceryUp / 10, p->myGroceryGoldUp / 10, p->myTurboUp / 10, p->myTurboGoldUp / 10})
            speed += static_cast<float>(term);
        car.translate({dt * speed, 0, 0});
    }
    if (car.worldPosition().x > 0 && faza == 1) {
        faza = 2;
        if (p) myDistUp = static_cast<float>(p->myDistUp) * 0.5f;
        speedTransform = 0;
        // Each station myDistUp takes half a second off the wait: 4 of them cut 3 s to 1 s. At 7
        // the end time already lies in the past, and the next block pays in this same frame.
        currentTime = now + loadFuelTime - myDistUp;
    }
    if (currentTime < now && faza == 2) {
        faza = 3;
        // The delay keeps the car in the scene for pay, which spawns at its position, and for the
        // drive away.
        scene().destroy(car, 3);
        pay(p);
    }
    if (faza == 3) {
        car.translate({dt * speedTransform, 0, 0});
        speedTransform += dt * 4;
        setMoneySize(0.77f);
    }
    const float x = car.worldPosition().x;
    // Only the base speed is braked, and only while above 0.5; the station's bonus is added on top
    // unbraked.
    if (speedTransform > 0.5f && x > -1 && x < -0.1f && faza == 1) speedTransform -= 2 * dt;
    // The money label grows in the last 0.15 s of refuelling and phase 3 sets it back to 0.77.
    if (now > currentTime - 0.15f && faza == 2) setMoneySize(0.82f);
}

void autoController::pay(priceUp* p) {
    // Without a station the car still leaves, but nothing is paid or counted.
    if (!p) return;
    const bool doubled = findObject(bonus::kMoneyOverlay) != nullptr;
    const std::int64_t amount = payment(zbiornikLitr, p->priceGas, p->priceGasCent, doubled);
    p->myMoney = saturatingAdd(p->myMoney, amount);
    // This total stops at the 32-bit limit, 2147483647, while myMoney above has the 64-bit range.
    p->totalMoney = saturatingAdd(p->totalMoney, amount);
    if (moneyFru) scene().spawn(*moneyFru, gameObject().worldPosition());
    p->totalCars = saturatingAdd(p->totalCars, 1);
}

void autoController::setMoneySize(float size) {
    static thread_local const CachedComponent<TextLabel> money("MoneyUI");
    if (auto* label = money.in(scene())) label->fontSize = size;
}

} // namespace roadside
