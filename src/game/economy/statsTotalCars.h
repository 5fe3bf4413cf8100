#pragma once
// Shows the number of cars served: "TOTAL CARS  12".
#include "platform/Component.h"
#include "platform/ui/TextLabel.h"

namespace roadside {

class statsTotalCars final : public Component {
  public:
    TextLabel* m_MyText = nullptr;

    void onStart() override;
    void update() override;
};

} // namespace roadside
