#pragma once
// Shows the car bonus: "car bonus +2 point".
#include "platform/Component.h"
#include "platform/ui/TextLabel.h"

namespace roadside {

class carBonusText final : public Component {
  public:
    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;
};

} // namespace roadside
