#pragma once
// A sound player: one clip that plays, pauses and loops, and one-shots at a
// volume on top. State only; the audio back end follows it, and without one
// the clip's length from the scene data still decides when playing ends.
// A source may play through a group: another source whose switches it
// follows, so one switch silences a whole family (every sound effect).
#include "platform/AudioClip.h"
#include "platform/Component.h"

#include <vector>

namespace roadside {

class AudioSource final : public Component {
  public:
    AudioClip clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnStart = false;
    // When set, this source is silent while the group source is disabled,
    // muted or on an inactive object (and so on up its own group).
    ObjectRef<AudioSource> group;

    void onStart() override;
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(const AudioClip& c, float vol);
    bool isPlaying() const;
    // Enabled, not muted, on an active object, and so is its group.
    bool audible() const;
    // Seconds into the current clip.
    float playTime() const;

    struct OneShot {
        AudioClip clip;
        float volume;
    };
    // One-shots requested since the back end last drained them.
    std::vector<OneShot> drainOneShots();
    // Counters the back end and tests read: every Play() bumps playSerial.
    unsigned playSerial() const { return playSerial_; }
    unsigned oneShotCount() const { return oneShots_; }
    bool paused() const { return paused_; }
    bool playing() const { return playing_; }

  private:
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    unsigned playSerial_ = 0;
    unsigned oneShots_ = 0;
    std::vector<OneShot> pendingShots_;
};

} // namespace roadside
