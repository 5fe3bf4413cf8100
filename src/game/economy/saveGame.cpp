#include "game/economy/saveGame.h"

#include "game/station/ObjectNames.h"
#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"
#include "game/traffic/dystrybutors.h"
#include "platform/CachedComponent.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(saveGame, c) {}

namespace {

// The members and the places in kValues of each kind, packed: the step
// compares every value, and walking the whole table would cost it a cache
// line a value.
template <class Member, std::size_t N> struct Fields {
    std::array<Member, N> members{};
    std::array<std::uint8_t, N> places{};
};
constexpr auto kInts = [] {
    Fields<std::int32_t priceUp::*, saveGame::kIntValues> f;
    std::size_t n = 0;
    for (std::size_t i = 0; i < stationKeys::kValueCount; ++i)
        if (stationKeys::kValues[i].asInt) {
            f.members[n] = stationKeys::kValues[i].asInt;
            f.places[n++] = static_cast<std::uint8_t>(i);
        }
    return f;
}();
constexpr auto kMoney = [] {
    Fields<std::int64_t priceUp::*, saveGame::kMoneyValues> f;
    std::size_t n = 0;
    for (std::size_t i = 0; i < stationKeys::kValueCount; ++i)
        if (stationKeys::kValues[i].asMoney) {
            f.members[n] = stationKeys::kValues[i].asMoney;
            f.places[n++] = static_cast<std::uint8_t>(i);
        }
    return f;
}();
static_assert(stationKeys::kValueCount <= 256, "places are bytes");

} // namespace

void saveGame::fixedUpdate() {
    // After a wipe the scene is about to be rebuilt from the wiped store; the
    // old scene's live fields must not be written back over it.
    if (engine().reloadPending()) return;
    PreferenceStore& s = store();
    if (priceUp* p = findPriceUp(*this)) {
        for (std::size_t i = 0; i < kIntValues; ++i) {
            const std::int32_t v = p->*kInts.members[i];
            if (stationWritten_ && v == writtenInts_[i]) continue;
            s.setInt(stationKeys::kValues[kInts.places[i]].key, v);
            writtenInts_[i] = v;
        }
        for (std::size_t i = 0; i < kMoneyValues; ++i) {
            const std::int64_t v = p->*kMoney.members[i];
            if (stationWritten_ && v == writtenMoney_[i]) continue;
            s.setString(stationKeys::kValues[kMoney.places[i]].key, std::to_string(v));
            writtenMoney_[i] = v;
        }
        stationWritten_ = true;
    }
    static thread_local const CachedComponent<dystrybutors> row(names::kDispenserRow);
    if (const dystrybutors* d = row.in(scene());
        d && (!distributorsWritten_ || d->dystrCount != writtenDistributors_)) {
        s.setInt(stationKeys::kDistributors, d->dystrCount);
        writtenDistributors_ = d->dystrCount;
        distributorsWritten_ = true;
    }
}

} // namespace roadside
