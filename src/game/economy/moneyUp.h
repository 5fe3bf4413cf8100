#pragma once
// Shows the spendable money: " 999", then "1.2k", "2.5m", "3.0b".
#include "platform/Component.h"
#include "platform/ui/CachedText.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <string>

namespace roadside {

class moneyUp final : public Component {
  public:
    ObjectRef<TextLabel> m_MyText;

    void onStart() override;
    void update() override;

    static std::string moneyText(std::int64_t money);

  private:
    CachedText<std::int64_t> shown_;
};

} // namespace roadside
