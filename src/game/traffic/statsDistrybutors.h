/*
 * Declares a label component that polls the dispenser row instead of being told of changes.
 */
#pragma once
// Shows the dispenser count: "DISTRYBUTORS  3".
#include "platform/Component.h"
#include "platform/ui/CachedText.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>

namespace roadside {

class statsDistrybutors final : public Component {
  public:
    // Overwritten from the row on update, so setting it here adds no dispenser.
    std::int32_t dystrCount = 0;
    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;

  private:
    CachedText<std::int32_t> shown_;
};

} // namespace roadside
