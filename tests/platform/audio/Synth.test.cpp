// The synthesizer and the game's note data.
#include "platform/audio/Synth.h"
#include "platform/SceneData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace roadside::audio;

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

double rms(const Sound& s, float from, float to) {
    auto a = static_cast<std::size_t>(from * static_cast<float>(s.sampleRate));
    auto b = std::min(s.samples.size(), static_cast<std::size_t>(to * static_cast<float>(s.sampleRate)));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i)
        sum += static_cast<double>(s.samples[i]) * s.samples[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

const std::filesystem::path kMusic = ROADSIDE_SOURCE_DIR "/assets/music";

} // namespace

TEST(Synth, NamesPitches) {
    struct Case {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440},    {"C4", 261.63f},   {"A#4", 466.16f}, {"Bb4", 466.16f},
                 {"C2", 65.41f}, {"G9", 12543.85f}, {"H4", 0},        {"C", 0},
                 {"C10", 0},     {"4A", 0},         {"", 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(pitchFrequency(c.name), c.hz, 0.05f) << c.name;
}

TEST(Synth, RendersNotesAndRefusesBrokenData) {
    Sound s;
    ASSERT_EQ(
        synthesize(
            R"({"tempo": 120, "voices": [{"wave": "square", "release": 0.1, "notes": "A4 r:2 A4+E5:0.5"}]})",
            s, 8000),
        "");
    // 3.5 beats at 120 bpm, plus the release.
    EXPECT_NEAR(s.seconds(), 1.75f + 0.1f, 0.01f);
    EXPECT_GT(rms(s, 0.05f, 0.4f), 1000); // the first note sounds
    EXPECT_LT(rms(s, 0.7f, 1.4f), 1);     // the rest is silent
    EXPECT_GT(rms(s, 1.5f, 1.7f), 1000);  // the chord

    const char* broken[] = {
        "not json",
        R"({"voices": []})",
        R"({"voices": [{"wave": "kazoo", "notes": "A4"}]})",
        R"({"voices": [{"notes": "A4:zero"}]})",
        R"({"voices": [{"notes": "A4:-1"}]})",
        R"({"voices": [{"notes": "Q4"}]})",
        R"({"voices": [{"notes": "A4+"}]})",
        R"({"voices": [{"volume": 3, "notes": "A4"}]})",
        R"({"voices": [{"repeat": 0, "notes": "A4"}]})",
        R"({"tempo": 5, "voices": [{"notes": "A4"}]})",
        R"({"tempo": 20, "voices": [{"repeat": 64, "notes": "A4:64 A4:64 A4:64"}]})",
    };
    for (const char* b : broken)
        EXPECT_NE(synthesize(b, s), "") << b;
}

// The radio's five tracks: 30 to 90 seconds each, ending
// on a fade rather than a cut; the purchase sound is short and audible.
TEST(Synth, GameTracksHaveTheirLengthsAndEndings) {
    for (int i = 1; i <= 5; ++i) {
        Sound s;
        auto name = "radio_" + std::to_string(i) + ".json";
        ASSERT_EQ(synthesize(readFile(kMusic / name), s), "") << name;
        EXPECT_GE(s.seconds(), 30) << name;
        EXPECT_LE(s.seconds(), 90) << name;
        double body = rms(s, 5, 15);
        EXPECT_GT(body, 1500) << name;
        EXPECT_LT(rms(s, s.seconds() - 0.05f, s.seconds()), body * 0.05) << name << " ends abruptly";
    }
    Sound buy;
    ASSERT_EQ(synthesize(readFile(kMusic / "purchase.json"), buy), "");
    EXPECT_LT(buy.seconds(), 1);
    EXPECT_GT(rms(buy, 0, 0.2f), 1500);
}

// Each clip the scene names and that has note data lasts about as long as
// the scene says, so the radio moves on when its track really ends.
TEST(Synth, SceneClipLengthsMatchTheirNoteData) {
    roadside::SceneData data;
    ASSERT_EQ(roadside::SceneData::read(ROADSIDE_SOURCE_DIR "/assets/scene/main.json", data), "");
    for (auto& [name, clip] : data.clips.items()) {
        auto file = kMusic / (name + ".json");
        if (!std::filesystem::exists(file)) continue;
        Sound s;
        ASSERT_EQ(synthesize(readFile(file), s), "") << name;
        EXPECT_NEAR(s.seconds(), clip["length"].get<float>(), 3.0f) << "clip " << name;
    }
}

// Made in small slices (as the web build does between frames), a track has
// exactly the samples it has when made at once; an unused or reused
// Synthesis holds nothing from before.
TEST(Synth, SlicesMakeTheSameSamplesAsOneGo) {
    const std::string text = readFile(kMusic / "radio_2.json");
    Sound whole;
    ASSERT_EQ(synthesize(text, whole, 8000), "");
    for (std::size_t slice : {std::size_t{1}, std::size_t{997}, std::size_t{50000}}) {
        Synthesis s;
        ASSERT_EQ(s.start(text, 8000), "");
        int steps = 0;
        while (!s.step(slice))
            ++steps;
        Sound sliced;
        s.finish(sliced);
        EXPECT_GT(steps, 0) << slice;
        EXPECT_EQ(sliced.sampleRate, 8000);
        EXPECT_TRUE(sliced.samples == whole.samples) << "slice " << slice;
        // Finished: nothing left to render or hand over.
        EXPECT_TRUE(s.step(1));
        Sound again;
        s.finish(again);
        EXPECT_TRUE(again.samples.empty());
    }
    Synthesis broken;
    EXPECT_NE(broken.start("not json"), "");
    EXPECT_TRUE(broken.step(1));
}
