// The pulse tint and timed self-removal.
#include "game/scenery/colPingPong.h"
#include "platform/ui/Graphic.h"
#include "support/TestGame.h"

using namespace roadside;

// Checks the tint formula first on its own and then on a loaded image, whose colour must equal the
// formula at the engine's clock. Frames last 1/64 s, which binary floats hold exactly, so the
// summed clock gathers no rounding error and exact colour comparisons work.
TEST(SmallEffects, PulseIsWhiteAtEvenSecondsGreyAtOddOnesInStraightLines) {
    struct Case {
        float t, b;
    };
    // Brightness falls by 0.5 over each odd-numbered second and climbs back over the next: 0.5 s
    // is halfway from 1 to 0.5, hence 0.75. Negative time mirrors, so -1 matches 1.
    for (Case c : {Case{0, 1}, Case{0.5f, 0.75f}, Case{1, 0.5f}, Case{1.5f, 0.75f}, Case{2, 1}, Case{3, 0.5f},
                   Case{4, 1}, Case{5, 0.5f}, Case{101, 0.5f}, Case{-1, 0.5f}})
        EXPECT_FLOAT_EQ(colPingPong::brightness(c.t), c.b) << "t " << c.t;

    test::TestGame g;
    g.load(R"({"objects":[{"name":"Offer","components":[{"type":"Image"},{"type":"colPingPong"}]}]})");
    for (float until : {1.0f, 2.0f}) {
        while (g.engine.clock().time() < until)
            g.frames(1, 1.0f / 64.0f);
        const float b = colPingPong::brightness(g.engine.clock().time());
        EXPECT_EQ(g.scene().find("Offer")->get<Image>()->color, (Color{b, b, b, 1}));
    }
    EXPECT_EQ(g.scene().find("Offer")->get<Image>()->color, (Color{1, 1, 1, 1}));
}

TEST(SmallEffects, ObjectIsGoneOnceItsTimeHasPassed) {
    for (float life : {3.0f, 0.5f}) {
        test::TestGame g;
        g.load(R"({"objects":[{"name":"Puff","components":[{"type":"destructionTime","destrTime":)" +
               std::to_string(life) + R"(}],"children":[{"name":"Bit"}]}]})");
        g.frames(1, 1.0f / 64.0f);
        const float started = g.engine.clock().time();
        while (g.engine.clock().time() < started + life - 0.05f) {
            g.frames(1, 1.0f / 64.0f);
            ASSERT_NE(g.scene().find("Puff"), nullptr)
                << "life " << life << " at " << g.engine.clock().time();
        }
        // The loop ended at most 0.05 s before the end of life, and eight frames add 0.125 s, so
        // the clock is at least 0.075 s past it.
        g.frames(8, 1.0f / 64.0f);
        EXPECT_EQ(g.scene().find("Puff"), nullptr) << "life " << life;
        EXPECT_EQ(g.scene().find("Bit"), nullptr) << "its children go with it";
    }
}
