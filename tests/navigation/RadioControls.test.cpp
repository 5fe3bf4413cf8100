// The radio's track cycle and dial, its two buttons, and the three levers.
#include "game/navigation/Lever.h"
#include "game/navigation/radioControlLeft.h"
#include "game/navigation/radioControlRight.h"
#include "game/navigation/radioPlayer.h"
#include "platform/ui/AudioSource.h"
#include "support/TestGame.h"

#include <string>

using namespace roadside;

namespace {

constexpr float kDt = 1.0f / 64.0f;

// The source and the radio player share the Main Camera object, which the levers name through
// m_Camera. The clips have different lengths, so nextClip reveals which one was started.
struct Radio {
    test::TestGame game;
    Radio() {
        game.engine.log().setEcho(false);
        // LeverSound starts turned over, with y scale -3.2, while the other two start upright at
        // 3.2.
        game.load(R"({"clips":{"t1":{"length":10},"t2":{"length":20},"t3":{"length":30},
                                "t4":{"length":40},"t5":{"length":50}},
            "objects":[{"name":"Main Camera","components":[
                {"type":"AudioSource","clip":"t1","playOnStart":true},
                {"type":"radioPlayer","soundTrack1":"t1","soundTrack2":"t2","soundTrack3":"t3",
                 "soundTrack4":"t4","soundTrack5":"t5","kreskaRadio":"Dial/Marker"}]},
            {"name":"Dial","children":[{"name":"Marker"}]},
            {"name":"Next","components":[{"type":"radioControlRight"}]},
            {"name":"Prev","components":[{"type":"radioControlLeft"}]},
            {"name":"LeverAudio","scale":[3.2,3.2,1],"components":[{"type":"leverAudio","m_Camera":"Main Camera"}]},
            {"name":"LeverMusic","scale":[3.2,3.2,1],"components":[{"type":"leverMusic","m_Camera":"Main Camera"}]},
            {"name":"LeverSound","scale":[3.2,-3.2,1],"components":[{"type":"leverSound","m_Camera":"Main Camera"}]}]})");
        game.frames(1, kDt);
    }
    GameObject& obj(const std::string& n) { return *game.scene().findPath(n); }
    radioPlayer& radio() { return *obj("Main Camera").get<radioPlayer>(); }
    AudioSource& source() { return *obj("Main Camera").get<AudioSource>(); }
    // Returns the last component, which on Main Camera is the radioPlayer and not the AudioSource.
    Component& comp(const std::string& n) { return *obj(n).components().back(); }
    Vec3 marker() { return obj("Dial/Marker").localPosition; }
    void run(float seconds) { game.frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
};

// Indexed by track number. Tracks count from 1, so the empty entry 0 only fills the gap.
const std::string kClipOf[] = {"", "t1", "t2", "t3", "t4", "t5"};

} // namespace

TEST(RadioControls, TracksFollowEachOtherEachPlayedToItsEnd) {
    Radio r;
    EXPECT_EQ(r.radio().currentTrack, 1);
    // nextClip is a point in game time, not a remaining duration. The tolerance covers about three
    // frames.
    EXPECT_NEAR(r.radio().nextClip, 10, 0.05f) << "the scene's clip runs out first";
    // 634 frames plus the one from the constructor reach about 9.92 s, just short of the first
    // clip's end. The 13 frames run next bring it to 10.125 s.
    r.run(9.9f);
    EXPECT_EQ(r.radio().currentTrack, 1);
    const unsigned plays = r.source().playSerial();
    r.run(0.2f);
    EXPECT_EQ(r.radio().currentTrack, 2);
    EXPECT_EQ(r.source().clip.name, "t2");
    EXPECT_EQ(r.source().playSerial(), plays + 1) << "played from the start";
    EXPECT_NEAR(r.radio().nextClip, 10 + 20, 0.05f) << "the next move comes after the clip's length";
    // These 140 s lead to about 150.1 s, just past the 150 s that the five clips take together.
    r.run(20 + 30 + 40 + 50);
    EXPECT_EQ(r.radio().currentTrack, 1) << "after 5 comes 1";
    EXPECT_EQ(r.marker(), (Vec3{-0.3f, 0.12f, 0}));
}

TEST(RadioControls, ButtonsSkipWithWrapAroundAndMoveTheDial) {
    struct Case {
        int from;
        const char* button;
        int to;
        Vec3 dial;
    };
    // The marker moves 0.15 per track with track 3 at 0, so track 1 is at -0.3 and track 5 at 0.3.
    // The cases include the wrap in both directions.
    for (Case c : {Case{5, "Next", 1, {-0.3f, 0.12f, 0}}, Case{1, "Next", 2, {-0.15f, 0.12f, 0}},
                   Case{3, "Next", 4, {0.15f, 0.12f, 0}}, Case{1, "Prev", 5, {0.3f, 0.12f, 0}},
                   Case{2, "Prev", 1, {-0.3f, 0.12f, 0}}, Case{3, "Prev", 2, {-0.15f, 0.12f, 0}},
                   Case{4, "Prev", 3, {0, 0.12f, 0}}, Case{5, "Prev", 4, {0.15f, 0.12f, 0}}}) {
        Radio r;
        // Only the number is changed; the source still has t1. The expected clip therefore shows
        // that the skip counts from currentTrack.
        r.radio().currentTrack = c.from;
        r.comp(c.button).onPress();
        r.game.frames(1, kDt);
        EXPECT_EQ(r.radio().currentTrack, c.to) << c.button << " on " << c.from;
        EXPECT_EQ(r.source().clip.name, kClipOf[c.to]) << c.button << " on " << c.from;
        EXPECT_EQ(r.marker(), c.dial) << c.button << " on " << c.from;
        EXPECT_TRUE(r.source().isPlaying());
        EXPECT_EQ(r.game.engine.log().drain(), (std::vector<std::string>{"push"}));
    }
}

TEST(RadioControls, ButtonsLogPushEvenWithoutTheCamera) {
    // No Main Camera, source or player exists here. A press must still log its line and return
    // normally.
    test::TestGame g;
    g.engine.log().setEcho(false);
    g.load(R"({"objects":[{"name":"Next","components":[{"type":"radioControlRight"}]},
                          {"name":"Prev","components":[{"type":"radioControlLeft"}]}]})");
    g.scene().find("Next")->components().back()->onPress();
    g.scene().find("Prev")->components().back()->onPress();
    EXPECT_EQ(g.engine.log().drain(), (std::vector<std::string>{"push", "push"}));
}

TEST(RadioControls, AudioLeverPausesWhenUprightPlaysOtherwiseAndTwoPressesRestoreIt) {
    Radio r;
    GameObject& lever = r.obj("LeverAudio");
    // The lever's own y scale is its state: positive pauses and turns it to -3.2, negative plays
    // and turns it back.
    r.comp("LeverAudio").onPress();
    EXPECT_TRUE(r.source().paused());
    EXPECT_FLOAT_EQ(lever.localScale.y, -3.2f);
    r.comp("LeverAudio").onPress();
    EXPECT_TRUE(r.source().isPlaying());
    EXPECT_EQ(lever.localScale, (Vec3{3.2f, 3.2f, 1}));
}

TEST(RadioControls, MusicAndSoundLeversSwitchTheSourceAndMoveTheRadioOn) {
    for (const char* name : {"LeverMusic", "LeverSound"}) {
        Radio r;
        GameObject& lever = r.obj(name);
        const float y0 = lever.localScale.y;
        r.comp(name).onPress();
        EXPECT_FALSE(r.source().enabled) << name;
        // The lever moves by a fixed 6.4 and does not just change sign: LeverMusic goes from 3.2
        // to -3.2, LeverSound from -3.2 to -9.6.
        EXPECT_FLOAT_EQ(lever.localScale.y, y0 - 6.4f) << name;
        // Time 0 has already passed, so the player sees the current clip as over and takes the
        // next track in the following frame.
        EXPECT_EQ(r.radio().nextClip, 0) << name;
        r.game.frames(1, kDt);
        EXPECT_EQ(r.radio().currentTrack, 2) << name << ": the radio moves on at the next frame";
        // The track number still advances while the source is disabled, although nothing is heard.
        EXPECT_FALSE(r.source().isPlaying()) << name << ": a disabled source is silent";
        r.comp(name).onPress();
        EXPECT_TRUE(r.source().enabled) << name;
        EXPECT_FLOAT_EQ(lever.localScale.y, y0) << name;
    }
}

TEST(RadioControls, ARestartBringsBackTheScenesSoundStateAndSavesNothing) {
    Radio r;
    // Three controls are used first, so the source, both levers and the track have all left their
    // starting state before the restart.
    r.comp("LeverMusic").onPress();
    r.comp("LeverAudio").onPress();
    r.comp("Next").onPress();
    r.game.frames(1, kDt);
    r.game.engine.requestReload();
    // The reload is only requested above and needs frames to happen. The checks then look each
    // object up again and hold no reference from before.
    r.game.frames(2, kDt);
    EXPECT_TRUE(r.source().enabled);
    EXPECT_EQ(r.radio().currentTrack, 1);
    EXPECT_EQ(r.obj("LeverAudio").localScale.y, 3.2f);
    EXPECT_EQ(r.obj("LeverMusic").localScale.y, 3.2f);
    EXPECT_EQ(r.obj("LeverSound").localScale.y, -3.2f);
    // Nothing was written to the store, so the restored state comes from the scene alone.
    EXPECT_TRUE(r.game.store.values().empty());
}
