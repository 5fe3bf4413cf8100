#include "game/navigation/pageSwiper.h"

#include "platform/Engine.h"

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

void pageSwiper::onDrag(const DragEvent& e) {
    const float d = e.pressPosition.x - e.position.x;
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
    Vec3 rest = panelLocation;
    if (p > 0) rest.x -= width;
    if (p < 0) rest.x += width;
    glide(gameObject().localPosition, rest, easing);
    panelLocation = rest;
}

void pageSwiper::glide(Vec3 from, Vec3 to, float seconds) {
    float t = 0;
    startRoutine([this, from, to, seconds, t]() mutable {
        // A glide of no duration arrives at once (and divides by nothing).
        t = seconds > 0 ? t + clock().deltaTime() / seconds : 2.0f;
        const float c = std::clamp(t, 0.0f, 1.0f);
        const float s = std::clamp(3 * c * c - 2 * c * c * c, 0.0f, 1.0f);
        gameObject().localPosition = s >= 1 ? to : from + (to - from) * s;
        return t <= 1 ? Wait::frame() : Wait::done();
    });
}

} // namespace roadside
