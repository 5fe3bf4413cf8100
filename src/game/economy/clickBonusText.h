#pragma once
// Shows the tap bonus: "click bonus +2 point".
#include "platform/Component.h"
#include "platform/ui/TextLabel.h"

namespace roadside {

class clickBonusText final : public Component {
  public:
    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;
};

} // namespace roadside
