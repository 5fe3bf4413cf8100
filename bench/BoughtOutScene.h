#pragma once
// The game's own scene played to its fullest for the frame benchmarks: the
// money set, then every shop button pressed (through its own press and
// release, a frame after each, its tab showing its page) until all 38 show
// sold out, the dispenser button pressed up to the wanted count, and the
// road left running until cars are on it.
#include "game/shop/BusinessMembers.h"
#include "game/shop/UpgradeMembers.h"
#include "game/station/priceUp.h"
#include "game/traffic/dystrBuy.h"
#include "game/traffic/dystrybutors.h"
#include "platform/Engine.h"
#include "platform/MemoryStore.h"

#include <string>
#include <vector>

namespace roadside::bench {

inline Component* component(const Engine& engine, const std::string& className) {
    for (auto& o : engine.scene().objects())
        if (Component* c = o->get(className)) return c;
    return nullptr;
}
template <class T> T* find(const Engine& engine, const std::string& className) {
    return static_cast<T*>(component(engine, className));
}
inline int soldOut(const Engine& engine) {
    return static_cast<int>(engine.scene().findAll("SoldOut(Clone)").size());
}
inline int cars(const Engine& engine) {
    int n = 0;
    for (auto& o : engine.scene().objects())
        if (!o->parent() && o->get("autoController")) ++n;
    return n;
}

// Buys out the loaded game scene in `engine`; "" once it is bought out, else
// what went wrong.
inline std::string buyOut(Engine& engine, int dispensers = 40, float settleSeconds = 20.0f) {
    auto press = [&engine](Component& c) {
        c.onPress();
        engine.frame(1.0f / 60.0f);
        c.onRelease();
        engine.frame(1.0f / 60.0f);
    };
    engine.run(4.0f);
    priceUp* station = find<priceUp>(engine, "priceUp");
    if (!station) return "no station";
    // Enough for the whole shop and 2^n-priced dispensers up to 50.
    station->myMoney = std::int64_t{1} << 60;
    std::vector<Component*> buttons;
    for (const auto& m : shop::kBusinessMembers)
        buttons.push_back(component(engine, m.className));
    for (const auto& m : shop::kUpgradeMembers)
        buttons.push_back(component(engine, m.className));
    // The Gold upgrades open once their business is owned, so a few passes.
    for (int pass = 0; pass < 12 && soldOut(engine) < 38; ++pass)
        for (const char* tab : {"ShopPanel/TabLeft", "ShopPanel/TabCenter", "ShopPanel/TabRight"}) {
            if (GameObject* t = engine.scene().findPath(tab))
                for (auto& c : t->components())
                    c->onPointerEnter();
            engine.frame(1.0f / 60.0f);
            for (Component* b : buttons)
                if (b && b->gameObject().activeInHierarchy()) press(*b);
        }
    if (soldOut(engine) != 38) return "the shop shows " + std::to_string(soldOut(engine)) + " of 38 sold out";
    auto* buy = find<dystrBuy>(engine, "dystrBuy");
    auto* row = find<dystrybutors>(engine, "dystrybutors");
    for (int i = 0; buy && row && row->dystrCount < dispensers && i < 64; ++i)
        press(*buy);
    if (!row || row->dystrCount != dispensers)
        return "the dispenser row did not reach " + std::to_string(dispensers);
    engine.run(settleSeconds);
    return "";
}

// The bought-out scene over an in-memory store.
struct BoughtOutScene {
    MemoryStore store;
    Engine engine{store, 7};
    // Empty once the scene is bought out, else what went wrong.
    std::string error;

    explicit BoughtOutScene(int dispensers = 40, float settleSeconds = 20.0f) {
        engine.log().setEcho(false);
        SceneData data;
        error = SceneData::read(ROADSIDE_ASSET_DIR "/scene/main.json", data);
        if (error.empty()) error = engine.load(std::move(data));
        if (error.empty()) error = buyOut(engine, dispensers, settleSeconds);
    }
    int cars() const { return bench::cars(engine); }
    template <class T> T* find(const std::string& className) const {
        return bench::find<T>(engine, className);
    }
};

} // namespace roadside::bench
