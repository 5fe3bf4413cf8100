#pragma once
// A small synthesizer for the game's music and sounds: voices of simple
// oscillators (sine, triangle, square, saw, noise) with an ADSR envelope
// play notes from note data, mixed to mono 16-bit samples.
//
// Note data (JSON):
//   { "tempo": 112,                       beats per minute
//     "voices": [ { "wave": "square", "volume": 0.2,
//                   "attack": 0.01, "decay": 0.1, "sustain": 0.6, "release": 0.2,
//                   "repeat": 2,          plays the notes this many times
//                   "notes": "C4 E4 G4:2 r C5+E5+G5:4" } ] }
// A note is a pitch (C4, F#3, Bb5) or chord of pitches joined by '+', or
// "r" for a rest, with an optional ":beats" (default 1, fractions allowed).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roadside::audio {

struct Sound {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    float seconds() const { return samples.empty() ? 0 : static_cast<float>(samples.size()) / sampleRate; }
};

// Renders note data in steps, so a caller without threads (the web build)
// can spread the work over frames: start(), step() until it says done,
// finish().
class Synthesis {
  public:
    struct Voice;
    Synthesis();
    ~Synthesis();
    Synthesis(Synthesis&&) noexcept;
    Synthesis& operator=(Synthesis&&) noexcept;

    // Reads note data given as JSON text; "" or what is wrong with it.
    std::string start(const std::string& noteJson, int sampleRate = 44100);
    // Renders notes until about `budget` samples were added; true when done.
    bool step(std::size_t budget);
    // Renders what is left and hands over the samples.
    void finish(Sound& out);

  private:
    struct Placed {
        float start, held, freq;
        std::size_t voice;
    };
    std::unique_ptr<std::vector<Voice>> voices_;
    std::vector<Placed> placed_;
    std::vector<float> mix_;
    std::size_t next_ = 0;
    std::uint32_t noise_ = 12345;
    int rate_ = 44100;
    bool started_ = false;
};

// Renders note data given as JSON text; returns "" or what is wrong with it.
std::string synthesize(const std::string& noteJson, Sound& out, int sampleRate = 44100);
// Frequency in Hz of a pitch name such as "A4" (440) or "C#5"; 0 if invalid.
float pitchFrequency(const std::string& name);

} // namespace roadside::audio
