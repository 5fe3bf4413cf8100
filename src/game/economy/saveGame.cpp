#include "game/economy/saveGame.h"

#include "game/economy/StationKeys.h"
#include "game/economy/priceUp.h"
#include "game/traffic/dystrybutors.h"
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
            if (i == stationKeys::kMoneyAfter) s.setString(stationKeys::kMoney, std::to_string(p->myMoney));
            const auto& k = stationKeys::kIntKeys[i];
            s.setInt(k.key, p->*k.field);
        }
    }
    if (GameObject* o = findObject("Dystrybutory"))
        if (auto* row = o->get<dystrybutors>()) s.setInt(stationKeys::kDistributors, row->dystrCount);
}

} // namespace roadside
