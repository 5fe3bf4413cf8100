#pragma once
// The radio's two buttons: `radioControlRight` skips to the next track,
// `radioControlLeft` to the previous one (1 goes to 5). Each press logs
// "push".
#include "platform/Component.h"

namespace roadside {

class radioControlLeft final : public Component {
  public:
    void onPress() override;
};

class radioControlRight final : public Component {
  public:
    void onPress() override;
};

} // namespace roadside
