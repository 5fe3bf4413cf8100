#pragma once
// The countdown of a bonus overlay, on its text label (a direct child of the
// overlay's root): shows the whole seconds left and removes the overlay 120
// seconds after it started.
#include "platform/Component.h"

namespace roadside {

class TextLabel;

class BonusDestr final : public Component {
  public:
    static constexpr float kLifetime = 120.0f;

    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;

    // Seconds of the countdown left at game time `now`.
    float timeLeft(float now) const { return m_TimeToDie - now; }
    // Time that passed while the game was away: the countdown runs it off.
    void passTime(float seconds) { m_TimeToDie -= seconds; }

  private:
    float m_TimeToDie = 0;
};

} // namespace roadside
