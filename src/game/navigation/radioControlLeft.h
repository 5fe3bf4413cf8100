#pragma once
// The radio's left button: a press goes back to the previous track (1 goes
// to 5) and logs "push".
#include "platform/Component.h"

namespace roadside {

class radioControlLeft final : public Component {
  public:
    void onPress() override;
};

} // namespace roadside
