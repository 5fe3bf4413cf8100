/*
 * On a press, plays, pauses or toggles the camera's audio source and turns the lever over by a
 * step whose sign alternates.
 */
#include "game/navigation/Lever.h"

#include "game/navigation/radioPlayer.h"
#include "platform/Engine.h"
#include "platform/ui/AudioSource.h"

namespace roadside {

template <LeverKind Kind> void Lever<Kind>::onStart() {
    source = m_Camera ? m_Camera->get<AudioSource>() : nullptr;
    // Replaces a value set by the scene, so the first flip works from +6.4.
    scaleChange = {0, 6.4f, 0};
}

template <LeverKind Kind> void Lever<Kind>::flip() {
    // The sign turns before the step is added: 3.2 goes to -3.2, then back to exactly 3.2, which
    // the equality test in onPress needs.
    scaleChange = scaleChange * -1.0f;
    gameObject().localScale = gameObject().localScale + scaleChange;
}

template <LeverKind Kind> void Lever<Kind>::onPress() {
    if constexpr (Kind == LeverKind::Audio) {
        if (source) {
            // Read before flip(): 3.2 means the lever is still on, so this press pauses.
            if (gameObject().localScale.y != 3.2f)
                source->Play();
            else
                source->Pause();
        }
        flip();
    } else {
        if (source) source->enabled = !source->enabled;
        flip();
        if (radioPlayer* radio = findRadioPlayer(*this)) radio->nextClip = 0;
    }
}

template class Lever<LeverKind::Audio>;
template class Lever<LeverKind::Music>;
template class Lever<LeverKind::Sound>;

ROADSIDE_COMPONENT(leverAudio, c) {
    c.field("m_Camera", &leverAudio::m_Camera).field("scaleChange", &leverAudio::scaleChange);
}
ROADSIDE_COMPONENT(leverMusic, c) {
    c.field("m_Camera", &leverMusic::m_Camera).field("scaleChange", &leverMusic::scaleChange);
}
ROADSIDE_COMPONENT(leverSound, c) {
    c.field("m_Camera", &leverSound::m_Camera).field("scaleChange", &leverSound::scaleChange);
}

} // namespace roadside
