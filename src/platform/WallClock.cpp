/*
 * Reads the system clock as whole seconds since its epoch, dropping fractions.
 */
#include "platform/WallClock.h"

#include <chrono>

namespace roadside {

std::int64_t WallClock::systemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace roadside
