#pragma once
// The radio on "Main Camera": five tracks in a fixed cycle through the
// camera's audio source, each played to its end, with the dial marker
// `kreskaRadio` at the playing track. Setting `nextClip` to 0 moves on at
// the next frame.
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <optional>

namespace roadside {

class AudioSource;

class radioPlayer final : public Component {
  public:
    AudioClip soundTrack1;
    AudioClip soundTrack2;
    AudioClip soundTrack3;
    AudioClip soundTrack4;
    AudioClip soundTrack5;
    std::int32_t currentTrack = 1;
    float nextClip = 0;
    ObjectRef<GameObject> kreskaRadio;

    void onStart() override;
    void update() override;

    // Local position of the dial marker for track 1..5.
    static std::optional<Vec3> dialPosition(std::int32_t track);

  private:
    const AudioClip& track(std::int32_t n) const;
    AudioSource* source = nullptr;
};

// The radio on "Main Camera", or null when the object or its radio is missing.
radioPlayer* findRadioPlayer(const Component& from);

} // namespace roadside
