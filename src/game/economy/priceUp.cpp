/*
 * Loads the station's saved state when its object is created, then keeps it current each frame.
 * update() rebuilds the three bonus sums, spends a pending reward, copies the screen index and
 * only then counts a tap, because the tap uses the click bonus and the screen index refreshed just
 * before it. The results stay in public fields, which other components reach through
 * findPriceUp(), and saveGame copies station values from there to the store.
 */
#include "game/economy/priceUp.h"

#include "game/economy/SafeMath.h"
#include "game/economy/StationKeys.h"
#include "game/navigation/swipTouch.h"
#include "platform/CachedComponent.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(priceUp, c) {
    // The strings are lookup keys: intField() finds a field by its registered name and returns
    // nullopt when the name is unknown, so renaming one can silently cut off a reader.
    c.field("priceGas", &priceUp::priceGas)
        .field("priceGasCent", &priceUp::priceGasCent)
        .field("priceNext", &priceUp::priceNext)
        .field("myMyjnia", &priceUp::myMyjnia)
        .field("myRestaurant", &priceUp::myRestaurant)
        .field("myGarage", &priceUp::myGarage)
        .field("myTurbo", &priceUp::myTurbo)
        .field("myGrocery", &priceUp::myGrocery)
        .field("myHotDog", &priceUp::myHotDog)
        .field("myToilet", &priceUp::myToilet)
        .field("myFries", &priceUp::myFries)
        .field("myBeer", &priceUp::myBeer)
        .field("totalMoney", &priceUp::totalMoney)
        .field("totalMoneyK", &priceUp::totalMoneyK)
        .field("totalMoneyM", &priceUp::totalMoneyM)
        .field("totalMoneyB", &priceUp::totalMoneyB)
        .field("totalCars", &priceUp::totalCars)
        .field("m_MyText", &priceUp::m_MyText)
        .field("m_pulpitEkran", &priceUp::m_pulpitEkran)
        .field("animator", &priceUp::animator)
        .field("myMoney", &priceUp::myMoney)
        .field("myStationUp", &priceUp::myStationUp)
        .field("myDistUp", &priceUp::myDistUp)
        .field("myMyjniaUp", &priceUp::myMyjniaUp)
        .field("myMyjniaGoldUp", &priceUp::myMyjniaGoldUp)
        .field("myRestaurantUp", &priceUp::myRestaurantUp)
        .field("myRestaurantGoldUp", &priceUp::myRestaurantGoldUp)
        .field("myGarageUp", &priceUp::myGarageUp)
        .field("myGarageGoldUp", &priceUp::myGarageGoldUp)
        .field("myGroceryUp", &priceUp::myGroceryUp)
        .field("myGroceryGoldUp", &priceUp::myGroceryGoldUp)
        .field("myHotDogUp", &priceUp::myHotDogUp)
        .field("myHotDogGoldUp", &priceUp::myHotDogGoldUp)
        .field("myToiletUp", &priceUp::myToiletUp)
        .field("myToiletGoldUp", &priceUp::myToiletGoldUp)
        .field("myTurboUp", &priceUp::myTurboUp)
        .field("myTurboGoldUp", &priceUp::myTurboGoldUp)
        .field("myFriesUp", &priceUp::myFriesUp)
        .field("myFriesGoldUp", &priceUp::myFriesGoldUp)
        .field("myBeerUp", &priceUp::myBeerUp)
        .field("myBeerGoldUp", &priceUp::myBeerGoldUp)
        .field("adRewardedTest", &priceUp::adRewardedTest)
        .field("bonusExpTemplate", &priceUp::bonusExpTemplate)
        .field("bonusMoneyTemplate", &priceUp::bonusMoneyTemplate)
        .field("my_ClickBonus", &priceUp::my_ClickBonus)
        .field("my_CarBonus", &priceUp::my_CarBonus)
        .field("my_SpeedBonus", &priceUp::my_SpeedBonus);
}

namespace {
// The bonus overlays, looked up every frame.
const CachedFind& expOverlay() {
    static thread_local const CachedFind find("CanvasBonusExp(Clone)");
    return find;
}
const CachedFind& moneyOverlay() {
    static thread_local const CachedFind find("CanvasBonusMoney(Clone)");
    return find;
}

// Levels add whole, upgrade counters add half (truncated). Summed in 64 bits
// so damaged stored counters cannot overflow; the sum is then clamped.
std::int32_t bonusSum(std::initializer_list<std::int32_t> levels, std::initializer_list<std::int32_t> ups) {
    std::int64_t sum = 0;
    for (auto v : levels)
        sum += v;
    // Each counter is halved on its own before it is added, so two counters at 1 add 0, not 1.
    // Levels 1, 2, 0 with counters 3 and 1 give 3 + 1 + 0 = 4.
    for (auto v : ups)
        sum += v / 2;
    return clampToInt32(sum);
}
} // namespace

namespace {
// The station found last, kept per thread (the balance lab plays games on
// several); plain values, so reading it needs no guard of a thread-local
// constructor.
struct KeptStation {
    const Scene* scene;
    std::uint64_t epoch;
    priceUp* station;
};
// The null scene equals no real scene's address, so the first call on each thread does the search.
thread_local KeptStation kept{nullptr, 0, nullptr};

// Out of line, so the kept answer's path saves no registers.
[[gnu::noinline]] priceUp* findStationIn(const Scene& scene) {
    GameObject* o = scene.find("PriceUI");
    // A miss is kept as well: without a station, nullptr is the answer until the scene or its
    // epoch changes.
    kept = {&scene, scene.treeEpoch(), o ? o->get<priceUp>() : nullptr};
    return kept.station;
}
} // namespace

priceUp* findPriceUp(const Component& from) {
    // Looked up again only when the scene or its tree changed.
    const Scene& scene = from.scene();
    // Both must match, since the same scene with a newer epoch may no longer hold the kept
    // station.
    if (kept.scene == &scene && kept.epoch == scene.treeEpoch()) return kept.station;
    return findStationIn(scene);
}

// Expects cents in 0..99. Below 10 the zero is put in by hand: 12 and 5 give " 12.05".
std::string priceUp::priceText(std::int32_t whole, std::int32_t cents) {
    return " " + std::to_string(whole) + (cents >= 10 ? "." : ".0") + std::to_string(cents);
}

void priceUp::onCreate() {
    // Must come first, as the label text below is built from the loaded price.
    load();
    m_MyText = gameObject().get<TextLabel>();
    if (m_MyText) m_MyText->text = priceText(priceGas, priceGasCent);
}

void priceUp::load() {
    PreferenceStore& s = store();
    // Each table row pairs a store key with a member pointer; an integer field without a row keeps
    // its initial value from the class.
    for (const auto& k : stationKeys::kIntKeys)
        this->*k.field = s.getInt(k.key, k.fallback);
    // A money text the game did not write keeps the money at 0, and the
    // store keeps the saved game it came from.
    auto money = stationKeys::parseMoney(s.getString(stationKeys::kMoney, "0"));
    if (!money) s.reportDamaged(stationKeys::kMoney, "your money");
    myMoney = money.value_or(0);
}

void priceUp::update() {
    recomputeBonuses();
    grantReward();
    readScreenIndex();
    countTap();
    // Undoes the enlargement from countTap(). It does not check the screen, so the size also
    // returns when the screen changed during the press, and a press and release in one frame ends
    // at 1.
    if (input().buttonUp() && m_MyText) m_MyText->fontSize = 1;
}

// The sums are rebuilt from levels and counters every frame, so a value written to them elsewhere
// lasts only until the next update.
void priceUp::recomputeBonuses() {
    my_ClickBonus = bonusSum({myToilet, myGarage, myFries}, {myGarageUp, myGarageGoldUp, myToiletUp,
                                                             myToiletGoldUp, myFriesUp, myFriesGoldUp});
    my_CarBonus = bonusSum({myMyjnia, myRestaurant, myBeer}, {myMyjniaUp, myMyjniaGoldUp, myRestaurantUp,
                                                              myRestaurantGoldUp, myBeerUp, myBeerGoldUp});
    my_SpeedBonus = bonusSum({myTurbo, myGrocery, myHotDog}, {myHotDogUp, myHotDogGoldUp, myGroceryUp,
                                                              myGroceryGoldUp, myTurboUp, myTurboGoldUp});
}

void priceUp::grantReward() {
    if (!adRewardedTest) return;
    // Cleared before any exit below, so one grant spawns at most one overlay. A grant that arrives
    // while an overlay is up is used up without a new one.
    adRewardedTest = false;
    const int r = random().range(0, 2);
    if (findObject(expOverlay()) || findObject(moneyOverlay())) return;
    // Only a draw of 1 picks the money overlay; any other result picks the experience one.
    const Template* t = r == 1 ? bonusMoneyTemplate : bonusExpTemplate;
    if (t) scene().spawn(*t, gameObject().worldPosition());
}

void priceUp::readScreenIndex() {
    static thread_local const CachedComponent<swipTouch> camera("Main Camera");
    // Without the camera's component the last known index stays, which is 3 at first, so taps
    // still count.
    if (auto* nav = camera.in(scene())) m_pulpitEkran = nav->pulpitEkran;
}

void priceUp::countTap() {
    if (!input().buttonDown() || m_pulpitEkran != 3) return;
    if (m_MyText) m_MyText->fontSize = 1.05f;
    // Widened before adding 1, so a bonus clamped to the int32 maximum cannot overflow. A bonus of
    // 4 gains 5 cents, or 10 while the experience overlay is up.
    std::int64_t gain = static_cast<std::int64_t>(my_ClickBonus) + 1;
    if (findObject(expOverlay())) gain *= 2;
    // One carry per tap; the largest gain the shop allows is 38 cents.
    std::int64_t cents = static_cast<std::int64_t>(priceGasCent) + gain;
    if (cents >= 100) {
        cents -= 100;
        // The whole part grows by priceNext, not by 1: at 95 cents a gain of 10 leaves 5 cents and
        // adds priceNext once. The sum saturates instead of wrapping.
        priceGas = saturatingAdd(priceGas, priceNext);
    }
    priceGasCent = clampToInt32(cents);
    if (animator) animator->enabled = true;
    // Within this class the text is rebuilt only here and in onCreate(), so a new price needs this
    // line to show.
    if (m_MyText) m_MyText->text = priceText(priceGas, priceGasCent);
}

} // namespace roadside
