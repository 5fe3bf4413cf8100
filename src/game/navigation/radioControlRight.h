#pragma once
// The radio's right button: a press skips to the next track and logs "push".
#include "platform/Component.h"

namespace roadside {

class radioControlRight final : public Component {
  public:
    void onPress() override;
};

} // namespace roadside
