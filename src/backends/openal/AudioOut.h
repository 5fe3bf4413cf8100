#pragma once
// The OpenAL back end: every AudioSource of the scene gets an AL source
// that follows its state (play, pause, stop, loop, volume, mute, enabled),
// and one-shots play on a small pool. Clips are synthesized from note data
// (<music dir>/<clip name>.json) the first time they are needed. Without a
// sound device the game runs silent.
#include "platform/audio/Synth.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <AL/alc.h>

namespace roadside {
class Log;
class Scene;
class AudioSource;
} // namespace roadside

namespace roadside::openal {

class AudioOut {
  public:
    AudioOut() = default;
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;
    ~AudioOut();

    // Opens the default device; false (and one log line) when there is none.
    bool open(const std::string& musicDir, Log& log);
    // Synthesizes the scene's clips on a worker thread, shortest first, so
    // the first frames do not wait for the music.
    void prepare(const Scene& scene);
    // The same without a thread (the web build): the clips are made a slice
    // at a time by work(), called once a frame after drawing.
    void prepareInSlices(const Scene& scene);
    // Spends about `seconds` on the clips prepareInSlices() queued; each
    // goes into its AL buffer once made and its samples are freed.
    void work(double seconds);
    bool live() const { return context_ != nullptr; }
    // Follows every audio source of the scene; call once per frame.
    void sync(Scene& scene);
    // The scene was rebuilt: stop and drop every source.
    void forgetSources();

  private:
    struct Track {
        unsigned source = 0;
        unsigned serial = 0;
        std::string clip;
        bool seen = false;
    };
    // The clip's AL buffer (0: silent); `pending` while the worker still
    // makes it.
    unsigned buffer(const std::string& clip, bool& pending);
    void follow(AudioSource& s, Track& t);
    void playOneShot(const std::string& clip, float gain);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    Log* log_ = nullptr;
    std::string musicDir_;
    std::map<std::string, unsigned> buffers_; // 0: could not be made
    std::map<std::uint64_t, Track> tracks_;   // by component creation order
    std::vector<unsigned> shots_;
    std::size_t nextShot_ = 0;

    struct Made {
        audio::Sound sound;
        std::string error;
    };
    std::mutex madeLock_;
    std::map<std::string, Made> made_; // by the worker, taken by buffer()
    std::set<std::string> queued_;     // given to the worker, not yet taken
    std::thread worker_;
    // prepareInSlices(): the clips still to make and the one being made.
    std::vector<std::string> toMake_;
    std::string making_;
    audio::Synthesis synthesis_;
    void queueClips(const Scene& scene, std::vector<std::string>& order);
};

} // namespace roadside::openal
