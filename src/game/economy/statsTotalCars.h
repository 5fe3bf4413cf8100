#pragma once
// Shows the number of cars served: "TOTAL CARS  12".
#include "platform/Component.h"
#include "platform/ui/CachedText.h"
#include "platform/ui/TextLabel.h"

namespace roadside {

class statsTotalCars final : public Component {
  public:
    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;

  private:
    CachedText<std::int32_t> shown_;
};

} // namespace roadside
