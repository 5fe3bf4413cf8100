/*
 * Copies the live station state and the dispenser count into the store at each fixed step, using
 * the last written values to skip unchanged ones. The two groups have separate flags, since either
 * object may turn up later than the other.
 */
#include "game/economy/saveGame.h"

#include "game/economy/StationKeys.h"
#include "game/economy/priceUp.h"
#include "game/traffic/dystrybutors.h"
#include "platform/CachedFind.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace roadside {

ROADSIDE_COMPONENT(saveGame, c) {}

void saveGame::fixedUpdate() {
    // After a wipe the scene is about to be rebuilt from the wiped store; the
    // old scene's live fields must not be written back over it.
    if (engine().reloadPending()) return;
    PreferenceStore& s = store();
    if (priceUp* p = findPriceUp(*this)) {
        for (std::size_t i = 0; i < stationKeys::kIntKeys.size(); ++i) {
            // Checked ahead of integer key 3, which keeps the money at its place in the save
            // order.
            if (i == stationKeys::kMoneyAfter && (!stationWritten_ || p->myMoney != writtenMoney_)) {
                s.setString(stationKeys::kMoney, std::to_string(p->myMoney));
                writtenMoney_ = p->myMoney;
            }
            const auto& k = stationKeys::kIntKeys[i];
            const std::int32_t v = p->*k.field;
            // written_ starts as zeros, so without the flag a field that is really 0 would be
            // skipped on the first pass.
            if (stationWritten_ && v == written_[i]) continue;
            s.setInt(k.key, v);
            written_[i] = v;
        }
        // Set only after the loop, so that the first pass covers the whole table.
        stationWritten_ = true;
    }
    static thread_local const CachedFind row("Dystrybutory");
    if (GameObject* o = findObject(row))
        if (auto* d = o->get<dystrybutors>();
            d && (!distributorsWritten_ || d->dystrCount != writtenDistributors_)) {
            s.setInt(stationKeys::kDistributors, d->dystrCount);
            writtenDistributors_ = d->dystrCount;
            distributorsWritten_ = true;
        }
}

} // namespace roadside
