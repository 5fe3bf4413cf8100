#pragma once
// Calls a registered operation of a component when clicked (press and
// release over the same object), e.g. "Reset" of clearStats. While pressed,
// and at least in the frame drawn after the press, the picture on its own
// object (if any) is shaded as press feedback.
#include "platform/Component.h"

#include <string>

namespace roadside {

class Graphic;

class Button final : public Component {
  public:
    ObjectRef<Component> target;
    std::string operation;
    bool interactable = true;

    // The pressed picture's colour is its own times this.
    static constexpr float kPressedShade = 0.75f;

    void onPress() override;
    void onRelease() override;
    void onClick() override;
    void update() override;

  private:
    void restore();

    Graphic* shaded_ = nullptr;
    Color saved_;
    long long pressedFrame_ = -1;
    bool released_ = false;
};

} // namespace roadside
