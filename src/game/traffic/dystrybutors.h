#pragma once
// The dispenser row on "Dystrybutory": owns the dispenser count (saved as
// "totalDistributors") and places one dispenser object per dispenser, in a
// column at x = -12 going down from firstDystrPos.
#include "platform/Component.h"
#include "platform/Template.h"

#include <cstdint>

namespace roadside {

class dystrybutors final : public Component {
  public:
    std::int32_t dystrCount = 1;
    std::int32_t currentDystrCount = 0;
    const Template* dystrTemplate = nullptr;
    float firstDystrPos = -0.5f;

    // More dispensers than money can ever buy (about 55) come only from a
    // damaged store; the row places at most this many objects.
    static constexpr std::int32_t kMaxPlaced = 64;

    void onCreate() override;
    void update() override;

  private:
    void place();
    std::int32_t placed_ = 0;
};

} // namespace roadside
