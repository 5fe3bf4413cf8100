/*
 * Answers yes-or-no questions about the shop and the video by reading names, activity, tints and
 * text from the scene. Objects are looked up afresh on each call, so no pointer outlives a frame.
 * A missing object gives false throughout, which lets Player ask at moments when a page or video
 * is not there.
 */
#include "balance/Look.h"

#include "platform/FindDescendant.h"
#include "platform/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace roadside::balance {
namespace {

constexpr std::string_view kVideo = "HouseAdVideo(Clone)";

const GameObject* byPath(const Scene& scene, std::string_view path) {
    const std::string p(path);
    const GameObject* o = scene.findPath(p);
    return o && !o->destroyed() ? o : nullptr;
}

// The colours must be equal, not just close; an object without a Graphic is never tinted.
bool tinted(const GameObject* o, Color c) {
    const Graphic* g = o ? o->get<Graphic>() : nullptr;
    return g && g->color == c;
}

} // namespace

bool looksBuyable(const Scene& scene, std::string_view path) {
    const GameObject* o = byPath(scene, path);
    return o && o->activeInHierarchy() && tinted(o, Color{0, 1, 0, 1});
}

bool looksOpen(const Scene& scene, std::string_view path) {
    const GameObject* o = byPath(scene, path);
    if (!o) return false;
    const GameObject* icon = nullptr;
    // A sold-out marker decides at once, whatever the icon's tint. Activity is not checked here;
    // pageShown covers that.
    for (const GameObject* c : o->children()) {
        if (c->name() == "SoldOut(Clone)" && !c->destroyed()) return false;
        if (c->name() == "Icon") icon = c;
    }
    return !icon || tinted(icon, kWhite);
}

bool pageShown(const Scene& scene, std::string_view path) {
    const GameObject* o = byPath(scene, path);
    return o && o->activeInHierarchy();
}

bool videoOnScreen(const Scene& scene) {
    const GameObject* v = scene.find(std::string(kVideo));
    return v && !v->destroyed();
}

bool videoRewardEarned(const Scene& scene) {
    GameObject* v = scene.find(std::string(kVideo));
    GameObject* countdown = v ? findDescendant(v, "Countdown") : nullptr;
    const TextLabel* label = countdown ? countdown->get<TextLabel>() : nullptr;
    // The label has to match this text in full, so rewording it in the game would keep Player from
    // closing the video.
    return label && label->text == "Reward earned";
}

} // namespace roadside::balance
