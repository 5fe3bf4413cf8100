/*
 * Turns note data in JSON into 16-bit samples in stages that share one Synthesis object. start()
 * checks the text, places every pitch on a timeline in seconds and sizes a float mix buffer.
 * step() adds whole notes into that buffer, with next_ marking how far it got, and finish()
 * renders the rest, limits the mix and resets the object. Voices are mixed one after another, not
 * in time order, so no part of the buffer is final until step() returns true.
 */
#include "platform/audio/Synth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

namespace roadside::audio {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Defaults here stand for keys the JSON leaves out; only "notes" is mandatory. Times are in
// seconds, volume and sustain are factors from 0 to 1.
struct Synthesis::Voice {
    Wave wave = Wave::Sine;
    float volume = 0.2f, attack = 0.01f, decay = 0.1f, sustain = 0.7f, release = 0.15f;
    int repeat = 1;
    std::string notes;
};

namespace {

using Voice = Synthesis::Voice;

struct Note {
    std::vector<float> freqs; // empty: rest
    float beats = 1;
};

// Tokens are split at white space, so a chord or length can't contain spaces. On an error `out`
// keeps the notes read before it. Empty text gives no notes and no error.
std::string parseNotes(const std::string& text, std::vector<Note>& out) {
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        Note n;
        std::string pitch = tok;
        if (auto colon = tok.find(':'); colon != std::string::npos) {
            pitch = tok.substr(0, colon);
            char* end = nullptr;
            std::string b = tok.substr(colon + 1);
            n.beats = std::strtof(b.c_str(), &end);
            // `end` must reach the terminator, so "2x" fails. The negated comparison also refuses
            // NaN, and the upper limit refuses infinity.
            if (b.empty() || *end != '\0' || !(n.beats > 0) || n.beats > 256)
                return "bad length in '" + tok + "'";
        }
        if (pitch != "r") {
            std::size_t start = 0;
            // With `<=` an empty last part still reaches pitchFrequency, so "C4+" and ":2" are
            // refused instead of passing as shorter chords or rests.
            while (start <= pitch.size()) {
                std::size_t plus = pitch.find('+', start);
                std::string one =
                    pitch.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                float f = pitchFrequency(one);
                if (f <= 0) return "bad pitch '" + one + "'";
                n.freqs.push_back(f);
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }
        out.push_back(std::move(n));
    }
    return "";
}

// `phase` counts cycles and only its fraction matters. Noise ignores it and advances the caller's
// state once per sample instead.
float oscillator(Wave w, double phase, std::uint32_t& noise) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return static_cast<float>(std::sin(2 * std::numbers::pi * p));
    case Wave::Triangle:
        // Rises from -1 to 1 in the first half cycle and falls back in the second: p = 0.25 gives
        // 0, 0.5 gives 1, 0.75 gives 0.
        return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Square:
        return p < 0.5 ? 0.7f : -0.7f;
    case Wave::Saw:
        return static_cast<float>(2 * p - 1) * 0.7f;
    case Wave::Noise:
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 give 0 to just under 2, shifted to -1 to just under 1.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0;
}

// Gain at `t` seconds into a note held for `held` seconds. With attack 0.01, decay 0.1 and sustain
// 0.7, t = 0.06 is halfway down the decay: 1 - 0.3 * 0.05 / 0.1 = 0.85. With a decay of 0 its
// branch can't be reached, so nothing is divided by zero.
float envelope(const Voice& v, float t, float held) {
    float level;
    if (t < v.attack)
        level = v.attack > 0 ? t / v.attack : 1;
    else if (t < v.attack + v.decay)
        level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else
        level = v.sustain;
    if (t > held) {
        // Release from the level reached at the end of the note.
        float atEnd = envelope(v, held, held + 1);
        float r = v.release > 0 ? 1 - (t - held) / v.release : 0;
        return std::max(0.0f, atEnd * r);
    }
    return level;
}

// On failure `v` may be half filled and must be dropped; start() puts the voice number before the
// message.
std::string readVoice(const nlohmann::json& j, Voice& v) {
    if (!j.is_object()) return "a voice must be an object";
    std::string wave = j.value("wave", std::string("sine"));
    if (wave == "sine")
        v.wave = Wave::Sine;
    else if (wave == "triangle")
        v.wave = Wave::Triangle;
    else if (wave == "square")
        v.wave = Wave::Square;
    else if (wave == "saw")
        v.wave = Wave::Saw;
    else if (wave == "noise")
        v.wave = Wave::Noise;
    else
        return "unknown wave '" + wave + "'";
    // A missing key passes and keeps the default; a wrong type or a value outside lo..hi fails.
    auto num = [&](const char* key, float& dst, float lo, float hi) -> bool {
        if (!j.contains(key)) return true;
        if (!j[key].is_number()) return false;
        dst = j[key].get<float>();
        return dst >= lo && dst <= hi;
    };
    if (!num("volume", v.volume, 0, 1) || !num("attack", v.attack, 0, 10) || !num("decay", v.decay, 0, 10) ||
        !num("sustain", v.sustain, 0, 1) || !num("release", v.release, 0, 10))
        return "volume, attack, decay, sustain and release must be numbers in range";
    if (j.contains("repeat")) {
        if (!j["repeat"].is_number_integer() || j["repeat"].get<int>() < 1 || j["repeat"].get<int>() > 64)
            return "repeat must be a whole number from 1 to 64";
        v.repeat = j["repeat"].get<int>();
    }
    if (!j.contains("notes") || !j["notes"].is_string()) return "a voice needs 'notes'";
    v.notes = j["notes"].get<std::string>();
    return "";
}

} // namespace

float pitchFrequency(const std::string& name) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2) return 0;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semi = semis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semi, ++i;
    else if (name[i] == 'b')
        --semi, ++i;
    // Exactly one digit must remain, so "C#" and "C10" both give 0.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    int octave = name[i] - '0';
    // A4 is 5 * 12 + 9 = 69, which gives 440 Hz. An accidental may cross the octave: "Cb4" is 60 -
    // 1 = 59, the same as "B3".
    int midi = (octave + 1) * 12 + semi;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Defaulted here because the header only declares Voice, and destroying the vector of voices needs
// the full type.
Synthesis::Synthesis() = default;
Synthesis::~Synthesis() = default;
Synthesis::Synthesis(Synthesis&&) noexcept = default;
Synthesis& Synthesis::operator=(Synthesis&&) noexcept = default;

// Everything is built in locals and moved into the members last, so an error leaves a freshly
// reset object for which step() reports done.
std::string Synthesis::start(const std::string& text, int rate) {
    *this = Synthesis();
    // With exceptions turned off, a syntax error comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "note data is not a JSON object";
    float tempo = 120;
    if (doc.contains("tempo")) {
        if (!doc["tempo"].is_number() || doc["tempo"].get<float>() < 20 || doc["tempo"].get<float>() > 400)
            return "tempo must be 20..400 beats per minute";
        tempo = doc["tempo"].get<float>();
    }
    if (!doc.contains("voices") || !doc["voices"].is_array() || doc["voices"].empty()) return "no voices";
    float beat = 60.0f / tempo;
    auto voices = std::make_unique<std::vector<Voice>>();
    std::vector<Placed> placed;
    voices->reserve(doc["voices"].size());
    float end = 0;
    for (std::size_t vi = 0; vi < doc["voices"].size(); ++vi) {
        Voice v;
        if (auto e = readVoice(doc["voices"][vi], v); !e.empty())
            return "voice " + std::to_string(vi + 1) + ": " + e;
        std::vector<Note> notes;
        if (auto e = parseNotes(v.notes, notes); !e.empty())
            return "voice " + std::to_string(vi + 1) + ": " + e;
        voices->push_back(std::move(v));
        const std::size_t index = voices->size() - 1;
        const Voice& vp = voices->back();
        float t = 0;
        for (int r = 0; r < vp.repeat; ++r)
            for (const Note& n : notes) {
                // Notes sound for 90 % of their length so repeats articulate.
                for (float f : n.freqs)
                    placed.push_back({t, n.beats * beat * 0.9f, f, index});
                // Time moves on by the full length, for rests too. At tempo 120 a beat is 0.5 s,
                // so a 2-beat note sounds 0.9 s and the next starts after 1 s.
                t += n.beats * beat;
            }
        // Voices play side by side, so the longest one sets the length, with room for its last
        // release.
        end = std::max(end, t + vp.release);
    }
    // Must come before mix_ is allocated, since `end` sets its size.
    if (end > 600) return "note data longer than ten minutes";
    voices_ = std::move(voices);
    placed_ = std::move(placed);
    rate_ = rate;
    mix_.assign(static_cast<std::size_t>(end * static_cast<float>(rate)) + 1, 0.0f);
    started_ = true;
    return "";
}

// The budget is checked between notes, so the last note may overshoot it. A budget of 0 makes no
// progress while notes remain.
bool Synthesis::step(std::size_t budget) {
    if (!started_) return true;
    std::size_t spent = 0;
    while (next_ < placed_.size() && spent < budget) {
        const Placed& p = placed_[next_++];
        const Voice& voice = (*voices_)[p.voice];
        auto first = static_cast<std::size_t>(p.start * static_cast<float>(rate_));
        auto count = static_cast<std::size_t>((p.held + voice.release) * static_cast<float>(rate_));
        double step = p.freq / rate_;
        for (std::size_t k = 0; k < count && first + k < mix_.size(); ++k) {
            float t = static_cast<float>(k) / static_cast<float>(rate_);
            // The phase is worked out from the note's own start, so each note begins at phase 0
            // however the work is split into steps.
            mix_[first + k] += oscillator(voice.wave, step * static_cast<double>(k), noise_) * voice.volume *
                               envelope(voice, t, p.held);
        }
        // A note too short for one sample still costs 1, so the budget also limits how many such
        // notes one call goes through.
        spent += std::max<std::size_t>(count, 1);
    }
    return next_ >= placed_.size();
}

void Synthesis::finish(Sound& out) {
    while (!step(SIZE_MAX)) {
    }
    // Soft limit so chords never clip harshly.
    out.sampleRate = rate_;
    out.samples.resize(mix_.size());
    // tanh stays within -1..1, so the result fits 16 bits: a mix value of 1 becomes about 24371.
    for (std::size_t k = 0; k < mix_.size(); ++k)
        out.samples[k] = static_cast<std::int16_t>(std::tanh(mix_[k]) * 32000.0f);
    *this = Synthesis();
}

std::string synthesize(const std::string& text, Sound& out, int rate) {
    Synthesis s;
    if (auto e = s.start(text, rate); !e.empty()) return e;
    s.finish(out);
    return "";
}

} // namespace roadside::audio
