#pragma once
// Press feedback shared by the menu buttons, tabs and link buttons: grey on
// enter, white on exit, and a fade while the pointer stays over.
#include "platform/Math.h"
#include "platform/ui/Graphic.h"

namespace roadside {

inline constexpr Color kMenuGrey{0.5f, 0.5f, 0.5f, 1};

inline void tint(Graphic* rend, Color c) {
    if (rend) rend->color = c;
}

// Red and alpha fall by 0.1 and 1 per second; not clamped, so a button held
// for a second from grey reaches alpha 0 and keeps going.
inline void fade(Graphic* rend, float dt) {
    if (!rend) return;
    rend->color.r -= 0.1f * dt;
    rend->color.a -= 1.0f * dt;
}

} // namespace roadside
