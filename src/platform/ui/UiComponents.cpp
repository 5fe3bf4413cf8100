// Registration of the runtime's own components and their small behaviours.
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>

namespace roadside {

ROADSIDE_COMPONENT(Camera, c) {
    c.field("orthographicSize", &Camera::orthographicSize)
        .field("width", &Camera::width)
        .field("height", &Camera::height)
        .field("offset", &Camera::offset)
        .field("viewport", &Camera::viewport)
        .field("depth", &Camera::depth)
        .field("layers", &Camera::layers)
        .field("background", &Camera::background)
        .field("clear", &Camera::clear);
}

// Exact, case-sensitive match; a camera with an empty layers list shows no layer at all.
bool Camera::showsLayer(const std::string& layer) const {
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

ROADSIDE_COMPONENT(Canvas, c) {
    c.field("referenceSize", &Canvas::referenceSize).field("sortOrder", &Canvas::sortOrder);
}

ROADSIDE_COMPONENT(Image, c) {
    // describe() is a template on the concrete class, so Image and SpriteRenderer register the
    // same fields, and one added there reaches both.
    Graphic::describe(c);
}
ROADSIDE_COMPONENT(SpriteRenderer, c) {
    Graphic::describe(c);
}

ROADSIDE_COMPONENT(TextLabel, c) {
    c.field("text", &TextLabel::text)
        .field("fontSize", &TextLabel::fontSize)
        .field("color", &TextLabel::color)
        .field("align", &TextLabel::align)
        .field("size", &TextLabel::size)
        .field("offset", &TextLabel::offset)
        .field("bold", &TextLabel::bold)
        .field("group", &TextLabel::group)
        .field("shadow", &TextLabel::shadow);
}

ROADSIDE_COMPONENT(Button, c) {
    c.field("target", &Button::target)
        .field("operation", &Button::operation)
        .field("interactable", &Button::interactable);
}

// Darkens the picture on the button's own object. The colour comes back in restore(), which
// update() calls once the press has been released and a later frame has begun.
void Button::onPress() {
    if (!interactable) return;
    auto* g = gameObject().get<Graphic>();
    if (!g) return;
    // Only the first press saves the colour. A second press before restore() would otherwise save
    // the darkened tint, and the button would stay dark.
    if (!shaded_) {
        saved_ = g->color;
        shaded_ = g;
    }
    // Shades from saved_, not from the current colour, so repeated presses do not darken it
    // further. Alpha is kept.
    g->color = {saved_.r * kPressedShade, saved_.g * kPressedShade, saved_.b * kPressedShade, saved_.a};
    pressedFrame_ = clock().frameCount();
    released_ = false;
}

void Button::onRelease() {
    released_ = true;
}

// Pressed and released in frame 10, the button keeps its shade through frame 10 and gets its
// colour back in frame 11 at the earliest.
void Button::update() {
    // A press and release within one frame still shows for a frame.
    if (shaded_ && released_ && clock().frameCount() > pressedFrame_) restore();
}

// Writes the saved colour back directly, replacing any colour set during the press. With nothing
// shaded it only clears the flags.
void Button::restore() {
    if (shaded_) shaded_->color = saved_;
    shaded_ = nullptr;
    released_ = false;
}

// Looks the operation up by name on the target's class at each click. No target, an unregistered
// class or an unknown name makes the click do nothing.
void Button::onClick() {
    Component* to = target;
    if (!interactable || !to || !to->classInfo()) return;
    if (auto* op = to->classInfo()->operation(operation)) op->invoke(*to);
}

// --- AudioSource -----------------------------------------------------------

ROADSIDE_COMPONENT(AudioSource, c) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("group", &AudioSource::group)
        .op("Play", &AudioSource::Play)
        .op("Pause", &AudioSource::Pause)
        .op("Stop", &AudioSource::Stop);
}

void AudioSource::onStart() {
    if (playOnStart) Play();
}

// Starts from the beginning even when already playing or paused. The serial grows each time, so a
// restart can be told from playback that simply went on.
void AudioSource::Play() {
    playing_ = true;
    paused_ = false;
    startedAt_ = clock().preciseTime();
    ++playSerial_;
}

void AudioSource::Pause() {
    // A second Pause must not move pausedAt_, or the time spent paused would count as played.
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = clock().preciseTime();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    // Moves the start forward by the length of the pause. Started at 10, paused at 14 and resumed
    // at 20, the start becomes 16 and playTime() goes on from 4.
    startedAt_ += clock().preciseTime() - pausedAt_;
    paused_ = false;
}

// One-shots already queued are left alone and can still be drained.
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
}

bool AudioSource::audible() const {
    // A few levels are plenty; a loop of groups in the scene data stays
    // silent instead of recursing.
    const AudioSource* s = this;
    // Checks this source, then its group, then the group's group; one that is disabled, muted or
    // on an inactive object silences the whole chain. Eight sources in a row can be heard, a ninth
    // makes the result false.
    for (int depth = 0; s && depth < 8; ++depth) {
        if (!s->enabled || s->mute || !s->gameObject().activeInHierarchy()) return false;
        s = s->group.get();
        if (!s) return true;
    }
    return false;
}

void AudioSource::PlayOneShot(const AudioClip& c, float vol) {
    // A silenced one-shot is dropped, not kept for later.
    if (!audible() || c.empty()) return;
    // Counts accepted one-shots, including those the limit below later drops.
    ++oneShots_;
    pendingShots_.push_back({c, vol});
    // At most 64 wait to be drained; the 65th pushes out the oldest.
    if (pendingShots_.size() > 64) pendingShots_.erase(pendingShots_.begin());
}

std::vector<AudioSource::OneShot> AudioSource::drainOneShots() {
    std::vector<OneShot> out;
    // The swap empties the queue, so each one-shot is handed out once.
    out.swap(pendingShots_);
    return out;
}

// Seconds into the clip, frozen at pausedAt_ during a pause. A loop wraps: 7.5 seconds into a 3
// second clip gives 1.5. Without loop the time runs on past the clip's length.
float AudioSource::playTime() const {
    if (!playing_) return 0;
    double now = paused_ ? pausedAt_ : clock().preciseTime();
    double t = now - startedAt_;
    if (loop && clip.length > 0) t = std::fmod(t, static_cast<double>(clip.length));
    return static_cast<float>(t);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !enabled) return false;
    // A loop, or a clip with no known length, counts as playing until Stop or Pause. Other clips
    // end by the clock alone, with playing_ still set.
    if (loop || clip.length <= 0) return playing_;
    return clock().preciseTime() - startedAt_ < clip.length;
}

// --- Graphic ---------------------------------------------------------------

bool Graphic::pressShowing() const {
    return clock().frameCount() == pressFrame_;
}

void Graphic::showPress(Color c) {
    // Writes the colour directly, since setTint would drop it after an earlier press in the same
    // frame.
    color = c;
    pressFrame_ = clock().frameCount();
}

// --- Animator --------------------------------------------------------------

ROADSIDE_COMPONENT(Animator, c) {
    c.field("clips", &Animator::clips).field("parameters", &Animator::parameters);
}

// Adds the parameter if it is new. The clip changes at the next update(), not here.
void Animator::SetInteger(const std::string& name, int value) {
    parameters[name] = value;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = parameters.find(name);
    // An unset parameter reads as 0, so a clip waiting for value 0 matches before anything is set.
    return it == parameters.end() ? 0 : it->second;
}

// The first clip in list order whose parameter has its value wins, even over a clip without a
// parameter listed earlier. That kind is the fallback, again the first one; with neither the
// result is null.
const AnimClip* Animator::current() const {
    const AnimClip* fallback = nullptr;
    for (const AnimClip& c : clips) {
        if (c.parameter.empty()) {
            if (!fallback) fallback = &c;
            continue;
        }
        if (GetInteger(c.parameter) == c.value) return &c;
    }
    return fallback;
}

void Animator::update() {
    const AnimClip* now = current();
    // Time restarts only when the chosen clip changes, so setting a parameter to the value it
    // already has does not restart the animation.
    if (now != playing_) {
        playing_ = now;
        clipStart_ = clock().preciseTime();
    }
}

Animator::Pose Animator::pose() const {
    Pose p;
    const AnimClip* c = playing_ ? playing_ : current();
    if (!enabled || !c || c->keys.empty()) return p;
    double t = clock().preciseTime() - clipStart_;
    // At 2.5 seconds a clip of length 1 is at 0.5 if it loops and held at 1 if not. With length 0
    // the time just grows.
    if (c->length > 0)
        t = c->loop ? std::fmod(t, static_cast<double>(c->length)) : std::min<double>(t, c->length);
    // Poses step from key to key without blending. With keys at 0, 0.5 and 1, time 0.7 shows the
    // 0.5 key. The last match in list order wins, so keys belong in ascending time; before the
    // first key's time the first is shown.
    const AnimKey* k = &c->keys.front();
    for (const AnimKey& key : c->keys)
        if (key.time <= t) k = &key;
    p.sprite = k->sprite;
    p.offset = k->offset;
    p.scale = k->scale;
    return p;
}

nlohmann::json FieldTraits<AnimClip>::toJson(const AnimClip& c) {
    nlohmann::json keys = nlohmann::json::array();
    for (auto& k : c.keys)
        keys.push_back({{"time", k.time},
                        {"sprite", k.sprite},
                        {"offset", {k.offset.x, k.offset.y}},
                        {"scale", {k.scale.x, k.scale.y}}});
    return {{"name", c.name}, {"parameter", c.parameter}, {"value", c.value},
            {"loop", c.loop}, {"length", c.length},       {"keys", keys}};
}

std::string FieldTraits<AnimClip>::fromJson(const nlohmann::json& j, AnimClip& out, const RefContext& refs) {
    if (!j.is_object()) return "expected an animation clip object";
    // Filled aside and moved to out only at the end, so a failed read leaves out untouched. Absent
    // keys keep their defaults.
    AnimClip c;
    std::string e;
    // Once a read has failed the later calls do nothing, so the first error is the one reported,
    // prefixed with its key.
    auto opt = [&](const char* key, auto& dst) {
        if (!e.empty() || !j.contains(key)) return;
        e = FieldTraits<std::decay_t<decltype(dst)>>::fromJson(j.at(key), dst, refs);
        if (!e.empty()) e = std::string(key) + ": " + e;
    };
    opt("name", c.name);
    opt("parameter", c.parameter);
    opt("value", c.value);
    opt("loop", c.loop);
    opt("length", c.length);
    if (e.empty() && j.contains("keys")) {
        const auto& ks = j.at("keys");
        if (!ks.is_array()) return "keys: expected a list";
        for (const auto& kj : ks) {
            if (!kj.is_object()) return "keys: expected objects";
            AnimKey k;
            auto kopt = [&](const char* key, auto& dst) {
                if (!e.empty() || !kj.contains(key)) return;
                e = FieldTraits<std::decay_t<decltype(dst)>>::fromJson(kj.at(key), dst, refs);
                if (!e.empty()) e = std::string("keys.") + key + ": " + e;
            };
            kopt("time", k.time);
            kopt("sprite", k.sprite);
            kopt("offset", k.offset);
            kopt("scale", k.scale);
            c.keys.push_back(std::move(k));
        }
    }
    if (e.empty()) out = std::move(c);
    return e;
}

// Replaces the whole map rather than merging, and only if every value reads as an integer.
std::string FieldTraits<std::map<std::string, int>>::fromJson(const nlohmann::json& j,
                                                              std::map<std::string, int>& out,
                                                              const RefContext& refs) {
    if (!j.is_object()) return "expected an object of integers";
    std::map<std::string, int> m;
    for (auto& [k, v] : j.items()) {
        int n = 0;
        if (auto e = FieldTraits<int>::fromJson(v, n, refs); !e.empty()) return "'" + k + "': " + e;
        m[k] = n;
    }
    out = std::move(m);
    return "";
}

} // namespace roadside

namespace roadside {
// Referenced from Registry::instance() so the linker keeps this file and its
// registrations even though nothing else names them.
void linkRuntimeComponents() {}
} // namespace roadside
