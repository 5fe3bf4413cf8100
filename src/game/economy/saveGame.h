#pragma once
// Keeps the whole station state and the dispenser count in the store at
// every fixed step: the first step writes every value, later steps only the
// values that changed since the last write. Either group is skipped while
// its object is missing.
#include "game/station/StationKeys.h"
#include "platform/Component.h"

#include <array>
#include <cstdint>

namespace roadside {

class saveGame final : public Component {
  public:
    void fixedUpdate() override;

  private:
    std::array<std::int64_t, stationKeys::kValueCount> written_{};
    std::int32_t writtenDistributors_ = 0;
    bool stationWritten_ = false;
    bool distributorsWritten_ = false;
};

} // namespace roadside
