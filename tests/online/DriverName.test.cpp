// A new player's name when the device gives none: a driver with four digits.
#include "backends/online/DriverName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using roadside::online::driverName;

TEST(DriverName, AnyDrawGivesFourDigits) {
    struct Row {
        std::uint32_t draw;
        const char* name;
    };
    const std::vector<Row> rows{
        {0, "Driver 1000"},    {3821, "Driver 4821"},        {8999, "Driver 9999"},
        {9000, "Driver 1000"}, {4294967295u, "Driver 6295"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(driverName(r.draw), r.name) << r.draw;
}
