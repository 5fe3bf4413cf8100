#include "platform/Clock.h"

namespace roadside {

int Clock::advance(float dt) {
    if (!(dt >= 0)) dt = 0; // NaN or negative from a broken timer
    delta_ = dt;
    time_ += dt;
    ++frames_;
    fixedAccumulator_ += dt;
    int steps = 0;
    // A microsecond of slack keeps float frame times (1/50 s summed as floats)
    // from missing a step to rounding.
    while (fixedAccumulator_ + 1e-6 >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= kFixedStep;
        ++steps;
    }
    if (fixedAccumulator_ > kFixedStep) fixedAccumulator_ = kFixedStep;
    return steps;
}

} // namespace roadside
