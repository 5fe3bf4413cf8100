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

  private:
    float m_TimeToDie = 0;
};

} // namespace roadside
