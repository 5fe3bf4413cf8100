/*
 * Plays the scene's audio sources through OpenAL. sync() walks the scene, pairs each AudioSource
 * with a track that owns one OpenAL source, lets follow() bring that source in line with the
 * component, and deletes the tracks whose component is gone. One-shots go through playOneShot() to
 * a small pool shared by the whole scene. Both paths get their sound from buffer(), which
 * synthesizes a clip from its note file on first use and keeps it. Without a device context_ stays
 * null and sync() plays nothing.
 */
#include "front/desktop/AudioOut.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/AudioSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace roadside::desktop {

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source.
// The context is detached before it is destroyed, and the device closes last.
AudioOut::~AudioOut() {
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

// A failure is cached as 0 too, so a missing or bad clip is read and logged once. Callers take 0
// as silence.
unsigned AudioOut::buffer(const std::string& clip) {
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    unsigned b = 0;
    std::ifstream in(musicDir_ + "/" + clip + ".json", std::ios::binary);
    std::string why = "no note data";
    if (in) {
        std::ostringstream ss;
        ss << in.rdbuf();
        audio::Sound sound;
        why = audio::synthesize(ss.str(), sound);
        if (why.empty() && !sound.samples.empty()) {
            alGenBuffers(1, &b);
            // The size is in bytes: 1000 samples of 16 bits give 2000. OpenAL copies them, so
            // `sound` may go out of scope.
            alBufferData(b, AL_FORMAT_MONO16, sound.samples.data(),
                         static_cast<ALsizei>(sound.samples.size() * sizeof(std::int16_t)), sound.sampleRate);
        }
    }
    if (!b) log_->write("sound " + clip + " is silent: " + why);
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
    bool active = s.enabled && s.gameObject().activeInHierarchy();
    if (s.playSerial() != t.serial || s.clip.name != t.clip) {
        t.serial = s.playSerial();
        t.clip = s.clip.name;
        // A playing or paused source does not accept another buffer, so it stops first.
        alSourceStop(t.source);
        unsigned b = s.clip.empty() ? 0 : buffer(s.clip.name);
        alSourcei(t.source, AL_BUFFER, static_cast<ALint>(b));
        if (b && s.playing() && active) {
            // Start where the game clock says the clip is (it may have been
            // asked for a moment ago).
            alSourcef(t.source, AL_SEC_OFFSET, s.playTime());
            alSourcePlay(t.source);
        }
    }
    // Mute sets the gain to 0 and lets the clip run on. OpenAL rejects a negative gain, so -0.5
    // becomes 0.
    alSourcef(t.source, AL_GAIN, s.mute ? 0.0f : std::max(0.0f, s.volume));
    alSourcei(t.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    ALint state = 0;
    alGetSourcei(t.source, AL_SOURCE_STATE, &state);
    if (!s.playing() || !active) {
        if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(t.source);
    } else if (s.paused()) {
        if (state == AL_PLAYING) alSourcePause(t.source);
    } else if (state == AL_PAUSED) {
        // Resumes paused sources only; one that ran to its end stays stopped until the serial or
        // the clip changes.
        alSourcePlay(t.source);
    }
}

void AudioOut::playOneShot(const std::string& clip, float gain) {
    unsigned b = buffer(clip);
    if (!b || shots_.empty()) return;
    unsigned src = shots_[nextShot_];
    // The pool is a ring: with 8 sources, 7 is followed by 0, so a ninth shot cuts off the first
    // if it still sounds.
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
            // Taken before the context check, so shots are also collected when there is no device;
            // those of a muted or inactive source are dropped, not played later.
            auto shots = s->drainOneShots();
            if (!context_) continue;
            auto [it, fresh] = tracks_.try_emplace(s->creationOrder());
            Track& t = it->second;
            if (fresh) alGenSources(1, &t.source);
            t.seen = true;
            follow(*s, t);
            if (!s->mute && s->gameObject().activeInHierarchy())
                for (auto& shot : shots)
                    playOneShot(shot.clip.name, shot.volume * s->volume);
        }
    }
    // Tracks not marked in the walk above belong to components that are destroyed or gone. erase()
    // returns the next element, so the iterator advances by hand only past kept ones.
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

} // namespace roadside::desktop
