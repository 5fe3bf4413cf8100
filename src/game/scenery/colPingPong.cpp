/*
 * Turns the game clock into a grey level each frame and writes it to the image.
 */
#include "game/scenery/colPingPong.h"

#include "platform/Engine.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace roadside {

ROADSIDE_COMPONENT(colPingPong, c) {}

float colPingPong::brightness(float t) {
    // x is t modulo 2: t = 2.5 gives x = 0.5, p = 0.5 and brightness 0.75.
    const float x = std::clamp(t - 2 * std::floor(t / 2), 0.0f, 2.0f);
    const float p = std::clamp(1 - std::fabs(x - 1), 0.0f, 1.0f);
    return 1 - 0.5f * p;
}

void colPingPong::onStart() {
    image = gameObject().get<Graphic>();
}

void colPingPong::update() {
    const float b = brightness(clock().time());
    if (image) image->color = {b, b, b, 1};
}

} // namespace roadside
