/*
 * Turns a gap in wall-clock time into money and cars for the station. onStart finds the gap
 * between the stored last-seen time and now; look, called from both update and fixedUpdate, finds
 * one between now and seen_. Both pass it to run, which reads the live spawner and station, runs
 * down the bonus overlays, adds the earnings and spawns the summary. onStart has to read the
 * stored time before noteSeen overwrites it, and seen_ moves on at each look so that one gap is
 * paid once.
 */
#include "game/away/awayEarnings.h"

#include "game/away/AwayKeys.h"
#include "game/away/AwaySummary.h"
#include "game/away/AwayTraffic.h"
#include "game/bonuses/BonusDestr.h"
#include "game/station/BonusOverlays.h"
#include "game/station/SafeMath.h"
#include "game/station/priceUp.h"
#include "game/traffic/generator.h"
#include "platform/Clock.h"
#include "platform/FindDescendant.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/WallClock.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace roadside {

ROADSIDE_COMPONENT(awayEarnings, c) {
    c.field("spawner", &awayEarnings::spawner)
        .field("summaryTemplate", &awayEarnings::summaryTemplate)
        .field("capSeconds", &awayEarnings::capSeconds)
        .field("lastSeconds", &awayEarnings::lastSeconds)
        .field("runSeconds", &awayEarnings::runSeconds)
        .field("lastMoney", &awayEarnings::lastMoney)
        .field("lastCars", &awayEarnings::lastCars);
}

ROADSIDE_COMPONENT(awayClose, c) {}

// Climbs to the topmost parent, so the whole summary goes however deep the button sits in it.
void awayClose::onClick() {
    GameObject* root = &gameObject();
    while (root->parent())
        root = root->parent();
    scene().destroy(*root);
}

namespace {

constexpr const char* kSummaryName = "AwayWelcome(Clone)";

// Lifetime earnings gain `money`, carried at once into thousands, millions
// and billions: what the label's carry would reach over the coming frames,
// without a backlog a 32-bit remainder could not hold.
void addEarnings(priceUp& p, std::int64_t money) {
    // With a negative part, / and % would carry negative amounts between the fields, so the money
    // goes into the units alone.
    if (p.totalMoney < 0 || p.totalMoneyK < 0 || p.totalMoneyM < 0) {
        p.totalMoney = saturatingAdd(p.totalMoney, money);
        return;
    }
    // Widened to 64 bits before adding, so the sums do not overflow 32 bits. With 950 units, 999 K
    // and 4 M, a gain of 2100 makes 3050 units, which leave 50 and carry 3; K becomes 1002, which
    // leaves 2 and carries 1; M ends at 5.
    const std::int64_t units = std::int64_t{p.totalMoney} + money;
    const std::int64_t k = std::int64_t{p.totalMoneyK} + units / 1000;
    const std::int64_t m = std::int64_t{p.totalMoneyM} + k / 1000;
    p.totalMoney = static_cast<std::int32_t>(units % 1000);
    p.totalMoneyK = static_cast<std::int32_t>(k % 1000);
    p.totalMoneyM = static_cast<std::int32_t>(m % 1000);
    p.totalMoneyB = saturatingAdd(p.totalMoneyB, m / 1000);
}

// A bonus overlay's countdown, on a child of its root.
BonusDestr* countdownOf(GameObject* overlay) {
    if (!overlay) return nullptr;
    // The overlay itself is tried first, then its direct children; a countdown any deeper is not
    // found.
    if (auto* d = overlay->get<BonusDestr>()) return d;
    for (GameObject* c : overlay->children())
        if (auto* d = c->get<BonusDestr>()) return d;
    return nullptr;
}

std::optional<std::string> storedLastSeen(const PreferenceStore& s) {
    auto v = s.peek(away::kLastSeen);
    if (!v) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*v)) return *text;
    return std::string(); // not text: as damaged as text that is not a number
}

} // namespace

bool awayEarnings::leverOn() const {
    return store().getInt(away::kLever, away::kLeverDefault) != 0;
}

void awayEarnings::onStart() {
    const std::int64_t now = wallClock().now();
    const auto stored = storedLastSeen(store());
    const away::Absence a = away::absence(stored, now, capSeconds);
    if (a.damaged) store().reportDamaged(away::kLastSeen, "the time the game was last open");
    if (leverOn()) run(a);
    // The time moves on even when the lever is off, so switching it on later does not pay for this
    // absence.
    seen_ = now;
    noteSeen();
}

void awayEarnings::look() {
    const std::int64_t now = wallClock().now();
    // A clock set back gives a negative gap, which is below the threshold.
    if (now - seen_ >= away::kThresholdSeconds && leverOn()) run(away::absence(seen_, now, capSeconds));
    seen_ = now;
}

void awayEarnings::update() {
    look();
    if (runSeconds > 0) {
        const std::int64_t seconds = runSeconds;
        // Cleared before the run, so one request runs once.
        runSeconds = 0;
        runAbsence(seconds);
    }
}

void awayEarnings::fixedUpdate() {
    // look goes first: a gap's money is in the station's fields before the new last-seen time goes
    // to the store.
    look();
    noteSeen();
}

void awayEarnings::noteSeen() {
    const std::int64_t now = wallClock().now();
    // Fixed steps within the same second find their time already written and leave the store
    // alone.
    if (now == written_) return;
    store().setString(away::kLastSeen, std::to_string(now));
    written_ = now;
}

away::Earnings awayEarnings::runAbsence(std::int64_t seconds, std::int64_t* counted) {
    // A plain length is passed as an absence from 0 to `seconds`, with negative lengths raised to
    // 0.
    const away::Absence a =
        leverOn() ? away::absence(0, std::max<std::int64_t>(seconds, 0), capSeconds) : away::Absence{};
    // Set before run, so it reports the seconds even when run finds no station or spawner and
    // earns nothing.
    if (counted) *counted = a.seconds;
    return run(a);
}

away::Earnings awayEarnings::run(const away::Absence& a) {
    if (a.seconds <= 0) return {};
    priceUp* p = findPriceUp(*this);
    generator* g = spawner ? spawner->get<generator>() : nullptr;
    // Nothing has been changed yet at this point, and the last* fields keep the values of the
    // previous absence.
    if (!p || !g) return {};
    const float now = clock().time();
    const away::Traffic t = away::trafficOf(*g, spawner->worldPosition().x, *p, now);
    // A bonus running when the player left runs out its time; the money
    // bonus doubles what cars pay until then.
    const auto seconds = static_cast<float>(a.seconds);
    double doubledFor = 0;
    if (BonusDestr* d = countdownOf(findObject(bonus::kMoneyOverlay))) {
        // Read before passTime moves the end. With 50 s left and 600 s away, doubledFor is 50 and
        // the countdown then stands at -550, so the overlay removes itself at its next update.
        doubledFor = std::max(0.0f, d->timeLeft(now));
        d->passTime(seconds);
    }
    if (BonusDestr* d = countdownOf(findObject(bonus::kExpOverlay))) d->passTime(seconds);

    const away::Earnings e = away::earn(t, static_cast<double>(a.seconds), doubledFor);
    p->myMoney = saturatingAdd(p->myMoney, e.money);
    p->totalCars = saturatingAdd(p->totalCars, e.cars);
    addEarnings(*p, e.money);
    lastSeconds = static_cast<std::int32_t>(a.seconds);
    lastMoney = e.money;
    lastCars = e.cars;
    showSummary(a, e);
    return e;
}

void awayEarnings::showSummary(const away::Absence& a, const away::Earnings& e) {
    // The earnings are already added by now; without a template only the summary is left out.
    if (!summaryTemplate) return;
    // A summary still open from an earlier absence is replaced, so two do not stack up.
    if (GameObject* old = findObject(kSummaryName)) scene().destroy(*old);
    GameObject* o = scene().spawn(*summaryTemplate, {0, 0, 0});
    if (!o) return;
    if (GameObject* text = findDescendant(o, "Text"))
        if (auto* label = text->get<TextLabel>())
            label->text = away::summaryLines(a.seconds, e.money, e.cars);
    if (GameObject* note = findDescendant(o, "Note"))
        if (auto* label = note->get<TextLabel>()) label->text = a.capped ? away::capText(capSeconds) : "";
}

} // namespace roadside
