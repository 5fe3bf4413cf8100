/*
 * Loads the station's saved values on creation, then each frame refreshes the bonus sums, turns a
 * reward flag into an overlay, copies the camera's screen index and counts a tap. The order in
 * update matters: countTap uses the click bonus and screen index that earlier steps set in the
 * same frame. The lookup behind findPriceUp is kept here too, one answer per thread.
 */
#include "game/station/priceUp.h"

#include "game/station/BonusOverlays.h"
#include "game/station/ObjectNames.h"
#include "game/station/SafeMath.h"
#include "game/station/StationKeys.h"
#include "platform/CachedIntField.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(priceUp, c) {
#define ROADSIDE_REGISTER_SAVED(name, key, type, initial, wipe, bonus) c.field(#name, &priceUp::name);
#define ROADSIDE_REGISTER_LIVE(name, type, initial) c.field(#name, &priceUp::name);
    ROADSIDE_STATION_FIELDS(ROADSIDE_REGISTER_SAVED, ROADSIDE_REGISTER_LIVE)
#undef ROADSIDE_REGISTER_SAVED
#undef ROADSIDE_REGISTER_LIVE
}

namespace detail {
constinit thread_local KeptStation keptStation{nullptr, 0, nullptr};

// Out of line, so the kept answer's path saves no registers.
[[gnu::noinline]] priceUp* findStationIn(const Scene& scene) {
    GameObject* o = scene.find(names::kPriceBoard);
    // A miss is kept as well: without a board the null answer stands until the scene or its epoch
    // changes, so callers do not search again every frame.
    keptStation = {&scene, scene.treeEpoch(), o ? o->get<priceUp>() : nullptr};
    return keptStation.station;
}
} // namespace detail

std::string priceUp::priceText(std::int32_t whole, std::int32_t cents) {
    return " " + std::to_string(whole) + (cents >= 10 ? "." : ".0") + std::to_string(cents);
}

void priceUp::onCreate() {
    load();
    m_MyText = gameObject().get<TextLabel>();
    if (m_MyText) m_MyText->text = priceText(priceGas, priceGasCent);
}

void priceUp::load() {
    PreferenceStore& s = store();
    for (const stationKeys::Value& v : stationKeys::kValues) {
        if (v.asInt) {
            this->*v.asInt = s.getInt(v.key, static_cast<std::int32_t>(v.initial));
            continue;
        }
        // A money text the game did not write keeps the money at its
        // initial value, and the store keeps the saved game it came from.
        auto money = stationKeys::parseMoney(s.getString(v.key, std::to_string(v.initial)));
        if (!money) s.reportDamaged(v.key, "your money");
        this->*v.asMoney = money.value_or(v.initial);
    }
}

void priceUp::update() {
    recomputeBonuses();
    grantReward();
    readScreenIndex();
    countTap();
    // Runs after countTap, which enlarges the text on a press, so a frame with both press and
    // release ends at the normal size.
    if (input().buttonUp() && m_MyText) m_MyText->fontSize = 1;
}

void priceUp::recomputeBonuses() {
    using stationKeys::BonusGroup;
    // With a divisor of 2, myGarage at 2 and myGarageUp at 5 add 2 + 5 / 2 = 4 to the click sum.
    my_ClickBonus = stationKeys::bonusSum(*this, BonusGroup::Click, 2);
    my_CarBonus = stationKeys::bonusSum(*this, BonusGroup::Car, 2);
    my_SpeedBonus = stationKeys::bonusSum(*this, BonusGroup::Speed, 2);
}

void priceUp::grantReward() {
    if (!adRewardedTest) return;
    // Cleared before the overlay test, so one grant is handled once; a grant that comes while a
    // bonus overlay exists is used up without spawning another.
    adRewardedTest = false;
    const int r = random().range(0, 2);
    if (bonus::overlayPresent(*this)) return;
    const Template* t = r == 1 ? bonusMoneyTemplate : bonusExpTemplate;
    if (t) scene().spawn(*t, gameObject().worldPosition());
}

void priceUp::readScreenIndex() {
    // Read by name: the camera's folder (navigation) builds on this one.
    static thread_local const CachedIntField screenIndex(names::kMainCamera, "swipTouch", "pulpitEkran");
    // When the index cannot be read the previous one stands. It starts at 3, the value countTap
    // requires.
    if (auto index = screenIndex.in(scene())) m_pulpitEkran = *index;
}

void priceUp::countTap() {
    if (!input().buttonDown() || m_pulpitEkran != 3) return;
    if (m_MyText) m_MyText->fontSize = 1.05f;
    // A tap is worth 1 cent plus the click bonus, doubled under the experience overlay. With a
    // bonus of 4 and the overlay present the gain is 10, so 95 cents become 105: the price rises
    // by priceNext and 5 cents remain.
    std::int64_t gain = static_cast<std::int64_t>(my_ClickBonus) + 1;
    if (findObject(bonus::kExpOverlay)) gain *= 2;
    // One carry per tap; the largest gain the shop allows is 38 cents.
    std::int64_t cents = static_cast<std::int64_t>(priceGasCent) + gain;
    if (cents >= 100) {
        cents -= 100;
        priceGas = saturatingAdd(priceGas, priceNext);
    }
    priceGasCent = clampToInt32(cents);
    if (animator) animator->enabled = true;
    if (m_MyText) m_MyText->text = priceText(priceGas, priceGasCent);
}

} // namespace roadside
