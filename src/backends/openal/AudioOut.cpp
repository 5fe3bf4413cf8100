#include "backends/openal/AudioOut.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ReadFile.h"
#include "platform/Scene.h"
#include "platform/ui/AudioSource.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace roadside::openal {

namespace {

std::string noteData(const std::string& dir, const std::string& clip, std::string& text) {
    return readFile(dir + "/" + clip + ".json", text) ? "" : "no note data";
}

// The ALSA library prints a screen of lines to standard error when there is
// no sound card; the log line "no sound device" says all a player needs.
// openal-soft loads the library itself, so it is reached by name: the handler
// set here is the one openal-soft's copy uses.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
#ifdef __EMSCRIPTEN__
    // The browser's audio has no ALSA underneath.
#else
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(quietAlsa);
        // Kept loaded: the handler must outlive every use of the library.
#endif
}

} // namespace

AudioOut::~AudioOut() {
    if (worker_.joinable()) worker_.join();
    if (!context_) return;
    forgetSources();
    if (!shots_.empty()) alDeleteSources(static_cast<ALsizei>(shots_.size()), shots_.data());
    for (auto& [name, b] : buffers_)
        if (b) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

bool AudioOut::open(const std::string& musicDir, Log& log) {
    log_ = &log;
    musicDir_ = musicDir;
    // openal-soft's and ALSA's own error lines say nothing a player needs;
    // the log line below does. A user who sets ALSOFT_LOGLEVEL asks for
    // more and gets both.
    if (!std::getenv("ALSOFT_LOGLEVEL")) {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        silenceAlsa();
    }
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        log.write("no sound device: playing silent");
        return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        if (context_) alcDestroyContext(context_);
        context_ = nullptr;
        alcCloseDevice(device_);
        device_ = nullptr;
        log.write("no sound device: playing silent");
        return false;
    }
    shots_.resize(8);
    alGenSources(static_cast<ALsizei>(shots_.size()), shots_.data());
    return true;
}

void AudioOut::queueClips(const Scene& scene, std::vector<std::string>& order) {
    std::vector<std::pair<float, std::string>> clips;
    for (auto& [name, clip] : scene.clips())
        clips.push_back({clip.length, name});
    std::sort(clips.begin(), clips.end());
    for (auto& c : clips) {
        queued_.insert(c.second);
        order.push_back(c.second);
    }
}

void AudioOut::prepare(const Scene& scene) {
    if (!context_ || worker_.joinable()) return;
    std::vector<std::string> order;
    queueClips(scene, order);
    worker_ = std::thread([this, order, dir = musicDir_] {
        for (auto& name : order) {
            Made m;
            std::string text;
            m.error = noteData(dir, name, text);
            if (m.error.empty()) m.error = audio::synthesize(text, m.sound);
            std::lock_guard<std::mutex> hold(madeLock_);
            made_[name] = std::move(m);
        }
    });
}

void AudioOut::prepareInSlices(const Scene& scene) {
    if (!context_ || !toMake_.empty() || !making_.empty()) return;
    queueClips(scene, toMake_);
    std::reverse(toMake_.begin(), toMake_.end()); // taken from the back, shortest first
}

void AudioOut::work(double seconds) {
    if (making_.empty() && toMake_.empty()) return;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // Samples rendered between looks at the clock: a millisecond or so.
    constexpr std::size_t kSlice = 20000;
    while (Clock::now() < until) {
        if (making_.empty()) {
            if (toMake_.empty()) return;
            making_ = std::move(toMake_.back());
            toMake_.pop_back();
            std::string text;
            Made m;
            m.error = noteData(musicDir_, making_, text);
            if (m.error.empty()) m.error = synthesis_.start(text);
            if (!m.error.empty()) {
                std::lock_guard<std::mutex> hold(madeLock_);
                made_[making_] = std::move(m);
                making_.clear();
            }
            continue;
        }
        if (!synthesis_.step(kSlice)) continue;
        // Straight into its AL buffer, which keeps its own copy (outside
        // the wasm heap on the web): the samples go at once, so memory
        // holds at most the clip being made.
        Made m;
        synthesis_.finish(m.sound);
        {
            std::lock_guard<std::mutex> hold(madeLock_);
            made_[making_] = std::move(m);
        }
        bool pending = false;
        buffer(making_, pending);
        making_.clear();
    }
}

unsigned AudioOut::buffer(const std::string& clip, bool& pending) {
    pending = false;
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    Made m;
    if (queued_.count(clip)) {
        std::lock_guard<std::mutex> hold(madeLock_);
        auto it = made_.find(clip);
        if (it == made_.end()) {
            pending = true;
            return 0;
        }
        m = std::move(it->second);
        made_.erase(it);
        queued_.erase(clip);
    } else {
        std::string text;
        m.error = noteData(musicDir_, clip, text);
        if (m.error.empty()) m.error = audio::synthesize(text, m.sound);
    }
    unsigned b = 0;
    if (m.error.empty() && !m.sound.samples.empty()) {
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, m.sound.samples.data(),
                     static_cast<ALsizei>(m.sound.samples.size() * sizeof(std::int16_t)), m.sound.sampleRate);
    }
    if (!b) log_->write("sound " + clip + " is silent: " + (m.error.empty() ? "no samples" : m.error));
    buffers_[clip] = b;
    return b;
}

void AudioOut::forgetSources() {
    if (!context_) {
        tracks_.clear();
        return;
    }
    for (auto& [id, t] : tracks_) {
        alSourceStop(t.source);
        alDeleteSources(1, &t.source);
    }
    tracks_.clear();
}

void AudioOut::follow(AudioSource& s, Track& t) {
    // A source whose group is switched off is stopped like a disabled one.
    const AudioSource* group = s.group.get();
    bool active = s.enabled && s.gameObject().activeInHierarchy() && (!group || group->audible());
    bool pending = false;
    unsigned b = 0;
    bool changed = s.playSerial() != t.serial || s.clip.name != t.clip;
    if (changed && !s.clip.empty()) b = buffer(s.clip.name, pending);
    if (changed && !pending) {
        // (A clip still being made starts a frame later, where the game
        // clock says it should be by then.)
        t.serial = s.playSerial();
        t.clip = s.clip.name;
        alSourceStop(t.source);
        alSourcei(t.source, AL_BUFFER, static_cast<ALint>(b));
        // A clip whose time is already over (it waited for its synthesis
        // longer than it lasts) stays silent rather than starting over.
        bool over = !s.loop && s.clip.length > 0 && s.playTime() >= s.clip.length;
        if (b && s.playing() && active && !over) {
            // Start where the game clock says the clip is (it may have been
            // asked for a moment ago).
            alSourcef(t.source, AL_SEC_OFFSET, s.playTime());
            alSourcePlay(t.source);
        }
    }
    alSourcef(t.source, AL_GAIN, s.mute ? 0.0f : std::max(0.0f, s.volume));
    alSourcei(t.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    ALint state = 0;
    alGetSourcei(t.source, AL_SOURCE_STATE, &state);
    if (!s.playing() || !active) {
        if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(t.source);
    } else if (s.paused()) {
        if (state == AL_PLAYING) alSourcePause(t.source);
    } else if (state == AL_PAUSED) {
        alSourcePlay(t.source);
    }
}

void AudioOut::playOneShot(const std::string& clip, float gain) {
    bool pending = false;
    unsigned b = buffer(clip, pending);
    if (!b || shots_.empty()) return;
    unsigned src = shots_[nextShot_];
    nextShot_ = (nextShot_ + 1) % shots_.size();
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(b));
    alSourcef(src, AL_GAIN, gain);
    alSourcePlay(src);
}

void AudioOut::sync(Scene& scene) {
    for (auto& [id, t] : tracks_)
        t.seen = false;
    for (auto& up : scene.objects()) {
        if (up->destroyed()) continue;
        for (auto& c : up->components()) {
            auto* s = dynamic_cast<AudioSource*>(c.get());
            if (!s) continue;
            auto shots = s->drainOneShots();
            if (!context_) continue;
            auto [it, fresh] = tracks_.try_emplace(s->creationOrder());
            Track& t = it->second;
            if (fresh) alGenSources(1, &t.source);
            t.seen = true;
            follow(*s, t);
            if (s->audible())
                for (auto& shot : shots)
                    playOneShot(shot.clip.name, shot.volume * s->volume);
        }
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        it = tracks_.erase(it);
    }
}

} // namespace roadside::openal
