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

    // The saved station values by how they are stored, in the order of
    // stationKeys::kValues.
    static constexpr std::size_t kIntValues = [] {
        std::size_t n = 0;
        for (const stationKeys::Value& v : stationKeys::kValues)
            n += v.asInt != nullptr;
        return n;
    }();
    static constexpr std::size_t kMoneyValues = stationKeys::kValueCount - kIntValues;

  private:
    std::array<std::int32_t, kIntValues> writtenInts_{};
    std::array<std::int64_t, kMoneyValues> writtenMoney_{};
    std::int32_t writtenDistributors_ = 0;
    bool stationWritten_ = false;
    bool distributorsWritten_ = false;
};

} // namespace roadside
