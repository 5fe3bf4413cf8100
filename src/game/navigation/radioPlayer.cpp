/*
 * Plays five clips in turn through the audio source on the same object, timing them by the game
 * clock rather than asking the source whether it has finished. onStart sets the first deadline
 * from the clip already on the source. After that, update picks the next track, moves the marker,
 * sets a new deadline and starts playback.
 */
#include "game/navigation/radioPlayer.h"

#include "game/station/ObjectNames.h"
#include "platform/Engine.h"
#include "platform/ui/AudioSource.h"

namespace roadside {

radioPlayer* findRadioPlayer(const Component& from) {
    GameObject* cam = from.findObject(names::kMainCamera);
    return cam ? cam->get<radioPlayer>() : nullptr;
}

ROADSIDE_COMPONENT(radioPlayer, c) {
    c.field("soundTrack1", &radioPlayer::soundTrack1)
        .field("soundTrack2", &radioPlayer::soundTrack2)
        .field("soundTrack3", &radioPlayer::soundTrack3)
        .field("soundTrack4", &radioPlayer::soundTrack4)
        .field("soundTrack5", &radioPlayer::soundTrack5)
        .field("currentTrack", &radioPlayer::currentTrack)
        .field("nextClip", &radioPlayer::nextClip)
        .field("kreskaRadio", &radioPlayer::kreskaRadio);
}

namespace {
constexpr Vec3 kDial[] = {
    {-0.3f, 0.12f, 0}, {-0.15f, 0.12f, 0}, {0, 0.12f, 0}, {0.15f, 0.12f, 0}, {0.3f, 0.12f, 0}};
} // namespace

std::optional<Vec3> radioPlayer::dialPosition(std::int32_t track) {
    if (track < 1 || track > 5) return std::nullopt;
    return kDial[track - 1];
}

const AudioClip& radioPlayer::track(std::int32_t n) const {
    // Static, so the returned reference stays valid after the call.
    static const AudioClip none;
    switch (n) {
    case 1:
        return soundTrack1;
    case 2:
        return soundTrack2;
    case 3:
        return soundTrack3;
    case 4:
        return soundTrack4;
    case 5:
        return soundTrack5;
    default:
        return none; // only a scene-set track below 1 gets here; the cycle climbs back to 1
    }
}

void radioPlayer::onStart() {
    source = gameObject().get<AudioSource>();
    // Without a source the deadline is the present moment, so the first update with a later clock
    // moves on to the next track.
    nextClip = clock().time() + (source ? source->clip.length : 0.0f);
}

void radioPlayer::update() {
    const float now = clock().time();
    if (!(now > nextClip)) return;
    currentTrack = currentTrack >= 5 ? 1 : currentTrack + 1; // 6 (or beyond) wraps to 1
    const AudioClip& clip = track(currentTrack);
    if (source) source->clip = clip;
    if (auto at = dialPosition(currentTrack); at && kreskaRadio) kreskaRadio->localPosition = *at;
    // Counted from now, not from the old deadline, so a late frame does not cut the new clip
    // short.
    nextClip = now + clip.length;
    if (source) source->Play();
}

} // namespace roadside
