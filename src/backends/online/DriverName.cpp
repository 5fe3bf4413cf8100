/*
 * Folds a random 32-bit draw into four digits: 9001 % 9000 is 1, giving "Driver 1001".
 */
#include "backends/online/DriverName.h"

#include <random>

namespace roadside::online {

std::string driverName(std::uint32_t draw) {
    return "Driver " + std::to_string(1000 + draw % 9000);
}

std::string newDriverName() {
    std::random_device source;
    return driverName(source());
}

} // namespace roadside::online
