#include "game/away/AwayTraffic.h"

#include "game/station/SafeMath.h"
#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"
#include "game/traffic/autoController.h"
#include "game/traffic/generator.h"
#include "platform/Template.h"

#include <algorithm>

namespace roadside::away {

double travelSeconds(float startX, float speedTransform, float speedBonus, float loadFuelTime,
                     float dispenserSaving) {
    // Ten minutes of frames: a car that is not there by then never comes.
    constexpr int kMostFrames = 36000;
    const auto dt = static_cast<float>(kPlayFrame);
    float x = startX;
    float v = speedTransform;
    // The car's first step is in the frame after its spawn.
    for (int k = 1; k <= kMostFrames; ++k) {
        x += dt * (v + speedBonus);
        if (x > 0) {
            const double arrived = k * kPlayFrame;
            const double fuelled = arrived + static_cast<double>(loadFuelTime - dispenserSaving);
            // It pays in the first frame later than the end of refuelling.
            const double frames = std::max<double>(k, std::floor(fuelled / kPlayFrame + 1e-9) + 1);
            return frames * kPlayFrame;
        }
        if (v > 0.5f && x > -1 && x < -0.1f) v -= 2 * dt;
    }
    return -1;
}

double meanAtLeast(double a, double b, double floor) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (floor <= lo) return (lo + hi) / 2;
    if (floor >= hi) return floor;
    return (floor * (floor - lo) + (hi * hi - floor * floor) / 2) / (hi - lo);
}

namespace {

struct CarType {
    float speed = 2;
    float loadFuelTime = 3;
    std::int32_t litres = 50;
};

// The car's values as its template sets them, the class's own otherwise.
CarType carTypeOf(const Template* t) {
    CarType car;
    if (!t || !t->data.contains("components") || !t->data["components"].is_array()) return car;
    for (const auto& c : t->data["components"]) {
        if (!c.is_object() || c.value("type", "") != "autoController") continue;
        if (c.contains("speedTransform") && c["speedTransform"].is_number())
            car.speed = c["speedTransform"].get<float>();
        if (c.contains("loadFuelTime") && c["loadFuelTime"].is_number())
            car.loadFuelTime = c["loadFuelTime"].get<float>();
        if (c.contains("zbiornikLitr") && c["zbiornikLitr"].is_number_integer())
            car.litres = clampToInt32(c["zbiornikLitr"].get<std::int64_t>());
    }
    return car;
}

} // namespace

Traffic trafficOf(const generator& g, float spawnerX, const priceUp& p, float clockNow) {
    // The longest interval before and after the car bonus, as the spawner's step works it out.
    const float base = g.started() ? g.currentTime : g.maxTime;
    const std::int32_t carBonus = stationKeys::bonusSum(p, stationKeys::BonusGroup::Car, 10);
    const float longest = base - static_cast<float>(carBonus);
    float speedBonus = 0;
    for (std::int32_t term :
         {p.myTurbo, p.myGrocery, p.myHotDog, p.myHotDogUp / 10, p.myHotDogGoldUp / 10, p.myGroceryUp / 10,
          p.myGroceryGoldUp / 10, p.myTurboUp / 10, p.myTurboGoldUp / 10})
        speedBonus += static_cast<float>(term);
    const float saving = static_cast<float>(p.myDistUp) * 0.5f;

    Traffic t;
    // An interval the spawner draws shorter than a frame still waits for the
    // next frame; on average a spawn comes half a frame after its moment.
    t.interval = meanAtLeast(g.minTime, longest, kPlayFrame / 2) + kPlayFrame / 2;
    t.firstSpawn = g.started() ? std::max(0.0, static_cast<double>(g.timer - clockNow)) + kPlayFrame / 2
                               : meanAtLeast(g.minTime, base, kPlayFrame / 2) + kPlayFrame / 2;
    // Each car type is picked as often as the others.
    double travel = 0, pay = 0;
    int types = 0;
    for (const Template* tmpl : g.autoObiekt) {
        const CarType car = carTypeOf(tmpl);
        const double s = travelSeconds(spawnerX, car.speed, speedBonus, car.loadFuelTime, saving);
        if (s < 0) return Traffic{t.interval, t.firstSpawn, -1, 0};
        travel += s;
        pay += static_cast<double>(autoController::payment(car.litres, p.priceGas, p.priceGasCent, false));
        ++types;
    }
    if (types == 0) return Traffic{t.interval, t.firstSpawn, -1, 0};
    t.travel = travel / types;
    t.pay = pay / types;
    return t;
}

} // namespace roadside::away
