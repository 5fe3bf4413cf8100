/*
 * Moves a panel with a sideways drag and glides it to a rest position on release. Both drag
 * handlers measure from panelLocation, the current rest position, and onEndDrag decides whether it
 * shifts by a page. The movement after release runs in a routine, one step per frame.
 */
#include "game/navigation/pageSwiper.h"

#include "platform/Engine.h"
#include "platform/Projection.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace roadside {

ROADSIDE_COMPONENT(pageSwiper, c) {
    c.field("percentThreshold", &pageSwiper::percentThreshold)
        .field("easing", &pageSwiper::easing)
        .field("panelLocation", &pageSwiper::panelLocation);
}

void pageSwiper::onStart() {
    panelLocation = gameObject().localPosition;
}

float pageSwiper::pixelsPerUnit() const {
    const GameObject& self = gameObject();
    const Canvas* canvas = projection::canvasOf(self);
    if (!canvas || !self.parent() || &canvas->gameObject() == &self) return 1;
    const float k = projection::canvasPlacement(*self.parent(), *canvas, input().screenSize()).scale.x;
    // Callers divide by this, so a zero or non-finite scale becomes 1.
    return std::isfinite(k) && k != 0 ? k : 1;
}

void pageSwiper::onDrag(const DragEvent& e) {
    const float d = (e.pressPosition.x - e.position.x) / pixelsPerUnit();
    gameObject().localPosition = {panelLocation.x - d, panelLocation.y, panelLocation.z};
}

void pageSwiper::onEndDrag(const DragEvent& e) {
    const float width = input().screenSize().x;
    if (width <= 0) return;
    const float p = (e.pressPosition.x - e.position.x) / width;
    if (std::fabs(p) < percentThreshold) {
        glide(gameObject().localPosition, panelLocation, easing);
        return;
    }
    // One page is one screen width, in the units of the panel's position.
    const float page = width / pixelsPerUnit();
    Vec3 rest = panelLocation;
    // A leftward drag is positive: from 800 to 500 on a width of 1000 gives 0.3, past the default
    // 0.2.
    if (p > 0) rest.x -= page;
    if (p < 0) rest.x += page;
    glide(gameObject().localPosition, rest, easing);
    // Set at once, so a drag begun during the glide measures from the new rest.
    panelLocation = rest;
}

void pageSwiper::glide(Vec3 from, Vec3 to, float seconds) {
    float t = 0;
    startRoutine([this, from, to, seconds, t]() mutable {
        // A glide of no duration arrives at once (and divides by nothing).
        t = seconds > 0 ? t + clock().deltaTime() / seconds : 2.0f;
        const float c = std::clamp(t, 0.0f, 1.0f);
        // Smoothstep, slow at both ends: a quarter of the time covers about 0.16 of the way.
        const float s = std::clamp(3 * c * c - 2 * c * c * c, 0.0f, 1.0f);
        gameObject().localPosition = s >= 1 ? to : from + (to - from) * s;
        return t <= 1 ? Wait::frame() : Wait::done();
    });
}

} // namespace roadside
