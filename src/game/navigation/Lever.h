#pragma once
// The three sound levers. Each works on the first audio source of its
// `m_Camera` and flips its own y scale between 3.2 (on) and -3.2 (off):
// `leverAudio` pauses or plays that source; `leverMusic` and `leverSound`
// switch its enabled flag (which the audio back end obeys) and make the
// radio move on. Nothing is saved: every start has the scene's state.
#include "platform/Component.h"

namespace roadside {

class AudioSource;

enum class LeverKind { Audio, Music, Sound };

template <LeverKind Kind> class Lever final : public Component {
  public:
    ObjectRef<GameObject> m_Camera;
    Vec3 scaleChange{0, 6.4f, 0};

    void onStart() override;
    void onPress() override;

  private:
    void flip();
    ObjectRef<AudioSource> source;
};

using leverAudio = Lever<LeverKind::Audio>;
using leverMusic = Lever<LeverKind::Music>;
using leverSound = Lever<LeverKind::Sound>;

} // namespace roadside
