#include "game/economy/saveGame.h"

#include "game/station/ObjectNames.h"
#include "game/station/StationKeys.h"
#include "game/station/priceUp.h"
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
        for (std::size_t i = 0; i < stationKeys::kValues.size(); ++i) {
            const stationKeys::Value& k = stationKeys::kValues[i];
            const std::int64_t v = k.asInt ? std::int64_t{p->*k.asInt} : p->*k.asMoney;
            if (stationWritten_ && v == written_[i]) continue;
            if (k.asInt)
                s.setInt(k.key, p->*k.asInt);
            else
                s.setString(k.key, std::to_string(v));
            written_[i] = v;
        }
        stationWritten_ = true;
    }
    static thread_local const CachedFind row(names::kDispenserRow);
    if (GameObject* o = findObject(row))
        if (auto* d = o->get<dystrybutors>();
            d && (!distributorsWritten_ || d->dystrCount != writtenDistributors_)) {
            s.setInt(stationKeys::kDistributors, d->dystrCount);
            writtenDistributors_ = d->dystrCount;
            distributorsWritten_ = true;
        }
}

} // namespace roadside
