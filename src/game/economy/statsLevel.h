#pragma once
// Shows the station level 0..6: "LEVEL  3"; any other level keeps the text.
#include "platform/Component.h"
#include "platform/ui/CachedText.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>

namespace roadside {

class statsLevel final : public Component {
  public:
    ObjectRef<TextLabel> m_MyText;
    std::int32_t myStationUp = 0;

    void onStart() override;
    void update() override;

  private:
    CachedText<std::int32_t> shown_;
};

} // namespace roadside
