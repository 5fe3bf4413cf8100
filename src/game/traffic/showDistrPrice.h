#pragma once
// Shows the price of the next dispenser as " 1000", read from the buy button.
#include "platform/Component.h"
#include "platform/ui/CachedText.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace roadside {

class showDistrPrice final : public Component {
  public:
    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;

    // A whole price in plain digits, with no exponent at any size.
    static std::string priceText(double price);

  private:
    CachedText<double> shown_;
};

} // namespace roadside
