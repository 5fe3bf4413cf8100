#pragma once
// Removes its own object `destrTime` seconds after it starts.
#include "platform/Component.h"

namespace roadside {

class destructionTime final : public Component {
  public:
    float destrTime = 3;
    void onStart() override;
};

} // namespace roadside
