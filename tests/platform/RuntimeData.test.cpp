// Random ranges and the state-only UI components (audio source, animator).
#include "platform/Registry.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AudioSource.h"
#include "support/TestGame.h"

#include <set>

using namespace roadside;

TEST(RandomRanges, IntegerUpperBoundIsExcludedAndFloatsIncludeBothBoundsInEitherOrder) {
    Random r(42);
    struct IntCase {
        int a, b;
        std::set<int> expected;
    };
    // The sets must match exactly, so a stray value fails as surely as a missing one. An empty or
    // reversed range yields its first argument: {5, 5} gives 5 and {7, 2} gives 7.
    const IntCase ints[] = {
        {0, 4, {0, 1, 2, 3}}, {3, 4, {3}}, {5, 5, {5}}, {-2, 1, {-2, -1, 0}}, {7, 2, {7}}};
    for (const IntCase& c : ints) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(r.range(c.a, c.b));
        EXPECT_EQ(seen, c.expected) << c.a << ".." << c.b;
    }
    // The extremes start the wrong way round so that the first draw replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        float f = r.range(17.0f, 10.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_GE(lo, 10.0f);
    EXPECT_LE(hi, 17.0f);
    // The range is 7 wide, so of 2000 even draws about 29 fall within 0.1 of each end. The fixed
    // seed keeps the outcome the same from run to run.
    EXPECT_LT(lo, 10.1f);
    EXPECT_GT(hi, 16.9f);
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

TEST(RandomRanges, SameSeedSameSequence) {
    Random a(9), b(9);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(AudioSourceState, PlayingEndsWithTheClipUnlessLoopingAndPauseHoldsThePlace) {
    test::TestGame g;
    g.load(R"({"clips":{"song":{"length":1.0}},
               "objects":[{"name":"A","components":[{"type":"AudioSource","clip":"song"}]}]})");
    auto* src = g.scene().find("A")->get<AudioSource>();
    g.step();
    src->Play();
    // 25 frames of 0.02 s play half of the one-second clip. The 100 paused frames add nothing, 24
    // more reach 0.98 s, and the last 3 pass the end at 1.04 s.
    g.frames(25, 0.02f);
    EXPECT_TRUE(src->isPlaying());
    src->Pause();
    g.frames(100, 0.02f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_NEAR(src->playTime(), 0.5f, 0.03f);
    src->UnPause();
    g.frames(24, 0.02f);
    EXPECT_TRUE(src->isPlaying());
    g.frames(3, 0.02f);
    EXPECT_FALSE(src->isPlaying()) << "one second of play in total";
    src->loop = true;
    src->Play();
    // These 200 frames last 4 s, four times the clip's length, so only looping can keep it
    // playing.
    g.frames(200, 0.02f);
    EXPECT_TRUE(src->isPlaying());
    src->PlayOneShot(*g.scene().clip("song"), 0.7f);
    // Draining hands over the queued shots and empties the queue, so a second call returns none.
    auto shots = src->drainOneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.7f);
    EXPECT_TRUE(src->drainOneShots().empty());
}

TEST(AnimatorState, ParameterPicksTheClipAndTheKeyframeFollowsTheClipTime) {
    test::TestGame g;
    g.load(R"({"objects":[{"name":"M","components":[{"type":"Animator","clips":[
        {"name":"rest","keys":[{"time":0,"sprite":"rest"}]},
        {"name":"walk","parameter":"Menel","value":3,"length":1,"loop":true,
         "keys":[{"time":0,"sprite":"walk0"},{"time":0.5,"sprite":"walk1","offset":[0.1,0]}]}]}]}]})");
    auto* a = g.scene().find("M")->get<Animator>();
    g.step();
    EXPECT_EQ(a->pose().sprite, "rest");
    // The parameter now equals the value of "walk", which selects that clip. The pose is read only
    // after a step, here and below.
    a->SetInteger("Menel", 3);
    g.step();
    EXPECT_EQ(a->pose().sprite, "walk0");
    g.frames(30, 0.02f); // 0.6 s into the walk
    EXPECT_EQ(a->pose().sprite, "walk1");
    EXPECT_FLOAT_EQ(a->pose().offset.x, 0.1f);
    // 1.1 s wraps to 0.1 s in the one-second loop, which is before the key at 0.5, so the first
    // sprite returns.
    g.frames(25, 0.02f); // 1.1 s: looped
    EXPECT_EQ(a->pose().sprite, "walk0");
    // No clip asks for 0, so the choice falls back to "rest", which names no parameter.
    a->SetInteger("Menel", 0);
    g.step();
    EXPECT_EQ(a->pose().sprite, "rest");
}
