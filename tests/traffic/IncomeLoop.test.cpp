// The income loop on the real scene file: cars come in from the spawner,
// pay at the pump, the labels follow, a dispenser can be bought, and a new
// engine on the same store shows the same game.
#include "game/station/priceUp.h"
#include "game/traffic/autoController.h"
#include "game/traffic/dystrBuy.h"
#include "game/traffic/dystrybutors.h"
#include "support/TestGame.h"

#include <ranges>
#include <string>

using namespace roadside;

namespace {

void loadMain(test::TestGame& g) {
    SceneData data;
    ASSERT_EQ(SceneData::read(ROADSIDE_SOURCE_DIR "/assets/scene/main.json", data), "");
    ASSERT_EQ(g.engine.load(std::move(data)), "");
}

std::string text(test::TestGame& g, const char* path) {
    return g.scene().findPath(path)->get<TextLabel>()->text;
}

} // namespace

TEST(IncomeLoop, CarsPayAtThePumpAndTheLabelsAndStoreFollow) {
    test::TestGame g;
    g.engine.log().setEcho(false);
    loadMain(g);
    auto* p = g.scene().find("PriceUI")->get<priceUp>();
    p->priceGas = 2;
    p->priceGasCent = 50;
    float stopX = -100;
    while (p->totalCars < 3 && g.engine.clock().time() < 120) {
        g.frames(1);
        for (GameObject* car : g.scene().objects() | std::views::transform([](auto& o) { return o.get(); }))
            if (auto* c = car->get<autoController>(); c && c->faza == 2) stopX = car->worldPosition().x;
    }
    ASSERT_EQ(p->totalCars, 3);
    EXPECT_GT(stopX, 0);
    EXPECT_LT(stopX, 0.1f);
    EXPECT_EQ(p->myMoney, 375);
    g.frames(2);
    EXPECT_EQ(text(g, "MoneyUI"), " 375");
    EXPECT_EQ(text(g, "Stats/TotalCars"), "TOTAL CARS  3");
    EXPECT_EQ(text(g, "Stats/TotalMoney"), "TOTAL MONEY  375");
    EXPECT_EQ(text(g, "Stats/Level"), "LEVEL  1");
    EXPECT_EQ(text(g, "StatsDistrybutors"), "DISTRYBUTORS  1");
    EXPECT_EQ(text(g, "ButtonDystrybutor/DistrPrice"), " 1000");

    p->myMoney = 1500;
    g.frames(1);
    g.scene().find("ButtonDystrybutor")->get<dystrBuy>()->onPress();
    g.frames(2);
    EXPECT_EQ(g.scene().findAll("Dystrybutor(Clone)").size(), 2u);
    EXPECT_EQ(text(g, "ButtonDystrybutor/DistrPrice"), " 2000");

    test::TestGame next;
    next.engine.log().setEcho(false);
    next.store = g.store; // the same saved game, in a new engine
    loadMain(next);
    auto* q = next.scene().find("PriceUI")->get<priceUp>();
    EXPECT_EQ(q->myMoney, 500);
    EXPECT_EQ(q->totalCars, 3);
    EXPECT_EQ(next.scene().find("PriceUI")->get<TextLabel>()->text, " 2.50");
    EXPECT_EQ(next.scene().find("Dystrybutory")->get<dystrybutors>()->dystrCount, 2);
}
