#pragma once
// Pulses the tint of its own image between white (even seconds of game
// clock) and 50 % grey (odd seconds) in straight lines; alpha stays 1.
#include "platform/Component.h"

namespace roadside {

class Graphic;

class colPingPong final : public Component {
  public:
    void onStart() override;
    void update() override;

    // The grey level at game clock t: 1 at even seconds, 0.5 at odd ones.
    static float brightness(float t);

  private:
    Graphic* image = nullptr;
};

} // namespace roadside
