#pragma once
// Shows the lifetime earnings and, every frame it is active, carries them
// from the units group into thousands, millions and billions.
#include "platform/Component.h"
#include "platform/ui/CachedText.h"
#include "platform/ui/TextLabel.h"

#include <array>
#include <cstdint>
#include <string>

namespace roadside {

class priceUp;

class statTotalMoney final : public Component {
  public:
    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;

    // One frame's carry: at most one thousands step, then one millions and
    // one billions step.
    static void carry(priceUp& station);
    static std::string earningsText(const priceUp& station);

  private:
    CachedText<std::array<std::int32_t, 4>> shown_;
};

} // namespace roadside
