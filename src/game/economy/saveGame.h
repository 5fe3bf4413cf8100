#pragma once
// Writes the whole station state and the dispenser count to the store at
// every fixed step. Either group is skipped while its object is missing.
#include "platform/Component.h"

namespace roadside {

class saveGame final : public Component {
  public:
    void fixedUpdate() override;
};

} // namespace roadside
