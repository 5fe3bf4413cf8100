#pragma once
// Calls a registered operation of a component when clicked (press and
// release over the same object), e.g. "Reset" of clearStats.
#include "platform/Component.h"

#include <string>

namespace roadside {

class Button final : public Component {
  public:
    ObjectRef<Component> target;
    std::string operation;
    bool interactable = true;

    void onClick() override;
};

} // namespace roadside
