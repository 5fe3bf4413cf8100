#pragma once
// Shows the speed bonus: "speed bonus +2 point".
#include "platform/Component.h"
#include "platform/ui/TextLabel.h"

namespace roadside {

class speedBonusText final : public Component {
  public:
    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;
};

} // namespace roadside
