#include "game/services/GPGSSetup.h"

#include "game/services/AchievementTable.h"
#include "game/services/SavedKeys.h"
#include "game/services/Varnholt.h"
#include "game/station/ObjectNames.h"
#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"
#include "game/traffic/dystrybutors.h"
#include "platform/CachedComponent.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Registry.h"
#include "platform/Routines.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <array>
#include <string>
#include <utility>

namespace roadside {

namespace {
// One unlock operation per row of the achievement table, in index order.
template <std::size_t... I> void registerUnlocks(ClassBuilder<GPGSSetup>& c, std::index_sequence<I...>) {
    (c.op(kAchievements[I].operation, &GPGSSetup::unlockAt<I>), ...);
}
} // namespace

ROADSIDE_COMPONENT(GPGSSetup, c) {
    c.field("statusTxt", &GPGSSetup::statusTxt)
        .field("priceGas", &GPGSSetup::priceGas)
        .field("priceGasCent", &GPGSSetup::priceGasCent)
        .field("wynik", &GPGSSetup::wynik)
        .field("m_wynik", &GPGSSetup::m_wynik)
        .field("achivmentImage", &GPGSSetup::achivmentImage)
        .field("arcivmentSuccess", &GPGSSetup::arcivmentSuccess);
    registerUnlocks(c, std::make_index_sequence<kAchievementCount>{});
    c.op("PobierzDane", &GPGSSetup::PobierzDane)
        .op("OdkryjKarty", &GPGSSetup::OdkryjKarty)
        .op("TestDane", &GPGSSetup::TestDane)
        .op("ShowAchievements", &GPGSSetup::ShowAchievements)
        .op("SaveResult", &GPGSSetup::SaveResult)
        .op("ShowLeaderboard", &GPGSSetup::ShowLeaderboard);
}

namespace {

// The ladders on the station state, in the order the frame's step runs them.
struct StationLadder {
    Ladder ladder;
    std::int32_t priceUp::*quantity;
};

constexpr std::array<StationLadder, 7> kStationLadders{{
    {Ladder::Cars, &priceUp::totalCars},
    {Ladder::Price, &priceUp::priceGas},
    {Ladder::Thousands, &priceUp::totalMoneyK},
    {Ladder::Millions, &priceUp::totalMoneyM},
    {Ladder::Billions, &priceUp::totalMoneyB},
    {Ladder::Beer, &priceUp::myBeerUp},
    {Ladder::Station, &priceUp::myStationUp},
}};

} // namespace

void GPGSSetup::fitLists() {
    achivmentImage.resize(kAchievementCount, nullptr);
    arcivmentSuccess.resize(kAchievementCount, 0);
}

void GPGSSetup::onStart() {
    PobierzDane();
    if (GameServicesClient* games = services().games) {
        std::weak_ptr<bool> alive = alive_;
        games->authenticate([this, alive](SignInStatus s) {
            if (alive.lock()) ProcessAuthentication(s);
        });
        games->activate();
    }
    // At once, without waiting for the sign-in result.
    TestDane();
    // A counter raised by a component that runs after this one (a car that
    // pays) earns in that same frame: the ladders look again once the
    // frame's steps are done (they walk only when something they read
    // changed since the last look).
    startRoutine([this] {
        if (enabled && gameObject().activeInHierarchy()) ladders();
        return Wait::frame();
    });
}

void GPGSSetup::unlock(int index) {
    fitLists();
    arcivmentSuccess[static_cast<std::size_t>(index)] = 1;
    store().setInt(savedKeys::achievementFlag(index), 1);
    if (GameServicesClient* games = services().games)
        games->reportProgress(kAchievements[static_cast<std::size_t>(index)].id, 100.0, [](bool) {});
}

void GPGSSetup::PobierzDane() {
    fitLists();
    for (int i = 0; i < kAchievementCount; ++i)
        arcivmentSuccess[static_cast<std::size_t>(i)] = store().getInt(savedKeys::achievementFlag(i), 0);
}

void GPGSSetup::OdkryjKarty() {
    fitLists();
    for (std::size_t i = 0; i < arcivmentSuccess.size(); ++i)
        if (arcivmentSuccess[i] == 1)
            if (Graphic* image = achivmentImage[i]) image->color = {1, 1, 1, 1};
}

void GPGSSetup::TestDane() {
    fitLists();
    for (int i = 0; i < kAchievementCount; ++i)
        if (arcivmentSuccess[static_cast<std::size_t>(i)] == 1) unlock(i);
}

void GPGSSetup::ShowAchievements() {
    if (GameServicesClient* games = services().games) games->showAchievements();
    if (statusTxt) statusTxt->text = "Achievements Loading";
}

void GPGSSetup::ProcessAuthentication(SignInStatus status) {
    if (statusTxt)
        statusTxt->text =
            status == SignInStatus::Success ? "Successfully Authenticated" : "Failed to Authenticate";
}

void GPGSSetup::postScore() {
    GameServicesClient* games = services().games;
    if (!games) return;
    std::weak_ptr<bool> alive = alive_;
    games->reportScore(m_wynik, Varnholt::leaderboard_highest_price, [this, alive](bool stored) {
        if (!alive.lock()) return;
        if (stored && statusTxt) statusTxt->text = "Successfully Save";
        log().write(std::to_string(m_wynik));
    });
}

void GPGSSetup::SaveResult() {
    postScore();
}

void GPGSSetup::ShowLeaderboard() {
    postScore();
    // At once, whatever becomes of the post.
    if (GameServicesClient* games = services().games)
        games->showLeaderboard(Varnholt::leaderboard_highest_price);
}

void GPGSSetup::scoreStep() {
    using stationKeys::initialOf;
    using stationKeys::keyOf;
    priceGas = store().getInt(keyOf(&priceUp::priceGas), initialOf(&priceUp::priceGas));
    priceGasCent = store().getInt(keyOf(&priceUp::priceGasCent), initialOf(&priceUp::priceGasCent));
    // In 64 bits: a stored price near the 32-bit limit plus its cents'
    // hundreds must not overflow. For every reachable price it is the same sum.
    const std::int64_t sum = std::int64_t{priceGas} + priceGasCent / 100;
    wynik = static_cast<float>(sum);
    m_wynik = static_cast<std::int64_t>(wynik);
}

void GPGSSetup::update() {
    fitLists();
    scoreStep();
    OdkryjKarty();
    ladders();
}

GPGSSetup::LadderInputs GPGSSetup::ladderInputs() const {
    static thread_local const CachedComponent<dystrybutors> row(names::kDispenserRow);
    LadderInputs in;
    in.station = findPriceUp(*this);
    if (in.station)
        for (std::size_t i = 0; i < kStationLadders.size(); ++i)
            in.quantities[i] = in.station->*kStationLadders[i].quantity;
    in.row = row.in(scene());
    if (in.row) in.quantities[kStationLadders.size()] = in.row->dystrCount;
    return in;
}

void GPGSSetup::ladders() {
    // Nothing they read changed since they last ran: they would earn nothing.
    LadderInputs in = ladderInputs();
    if (in == seenInputs_ && arcivmentSuccess == seenFlags_) return;
    // A tier is tested only while the tiers below it hold; a tier already
    // earned is passed over. The quantity is read again after each unlock.
    auto ladder = [this](Ladder which, auto quantity) {
        // Only an unlock can change a quantity while the ladder is walked.
        auto q = quantity();
        for (int i = 0; i < kAchievementCount; ++i) {
            const AchievementEntry& a = kAchievements[static_cast<std::size_t>(i)];
            if (a.ladder != which) continue;
            if (q < a.threshold) return;
            if (arcivmentSuccess[static_cast<std::size_t>(i)] != 1) {
                unlock(i);
                q = quantity();
            }
        }
    };
    if (const priceUp* p = in.station)
        for (const StationLadder& l : kStationLadders)
            ladder(l.ladder, [p, &l] { return p->*l.quantity; });
    if (const dystrybutors* row = in.row) ladder(Ladder::Dispensers, [row] { return row->dystrCount; });
    seenInputs_ = ladderInputs();
    seenFlags_ = arcivmentSuccess;
}

} // namespace roadside
