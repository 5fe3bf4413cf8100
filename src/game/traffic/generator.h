#pragma once
// The car spawner: spawns a random car template at its own position at
// random intervals between minTime and maxTime; the car bonus of the station
// shortens the longest interval.
#include "platform/Component.h"
#include "platform/Template.h"

#include <cstdint>
#include <vector>

namespace roadside {

class generator final : public Component {
  public:
    std::int32_t losObiekt = 0;
    std::vector<const Template*> autoObiekt;
    float timer = 0;
    float nextTimer = 0;
    float minTime = 10;
    float maxTime = 17;
    float currentTime = 0;

    void onStart() override;
    void update() override;

  private:
    void drawInterval();
};

} // namespace roadside
