// Field conversions refuse a value the field cannot hold and leave the
// field as it was; what it can hold (up to the largest float as it prints)
// goes in exactly.
#include "platform/FieldTraits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace roadside;
using nlohmann::json;

namespace {

// Resolves every object, template and clip to nothing. The numeric and vector conversions here
// name no scene content, so they need a context only to complete the call.
struct NoRefs final : RefContext {
    GameObject* object(const std::string&) const override { return nullptr; }
    const Template* templ(const std::string&) const override { return nullptr; }
    std::optional<AudioClip> clip(const std::string&) const override { return std::nullopt; }
};

// Returns the conversion's error text, empty on success. The field is taken by reference so the
// caller can check afterwards whether it was written.
template <class T> std::string put(const json& j, T& field) {
    return FieldTraits<T>::fromJson(j, field, NoRefs{});
}

// "" when nothing was expected, else the error must say `expected`.
::testing::AssertionResult says(const std::string& error, const char* expected) {
    // Searches for a substring, so a row can leave out the offending value: "out of range for a
    // float" matches whatever number precedes it. An empty expectation demands an empty error.
    if (*expected ? error.find(expected) != std::string::npos : error.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "error '" << error << "', expected '" << expected << "'";
}

} // namespace

TEST(FieldTraits, NumbersBeyondTheFieldAreRefusedAndTheFieldKept) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        json value;
        const char* floatError; // "" when a float takes it
        const char* doubleError;
    } cases[] = {
        {1e39, "1e+39 is out of range for a float", ""},
        {-1e39, "out of range for a float", ""},
        {inf, "expected a finite number", "expected a finite number"},
        {-inf, "expected a finite number", "expected a finite number"},
        {std::nan(""), "expected a finite number", "expected a finite number"},
        {"1", "expected a number", "expected a number"},
        {3.4028235e38, "", ""}, // the largest float as it prints
        {1e-50, "", ""},        // too small for a float: it is 0
        {std::numeric_limits<std::uint64_t>::max(), "", ""},
    };
    for (const Case& c : cases) {
        // No row holds 7, so a refused conversion that still wrote to the field would show.
        float f = 7;
        EXPECT_TRUE(says(put(c.value, f), c.floatError)) << c.value.dump();
        if (*c.floatError) {
            EXPECT_EQ(f, 7) << c.value.dump();
        }
        // Accepted rows are checked for finiteness only, since float rounds some of them: 1e-50
        // becomes 0 and the largest uint64 about 1.8e19.
        if (!*c.floatError) {
            EXPECT_TRUE(std::isfinite(f)) << c.value.dump();
        }
        double d = 7;
        EXPECT_TRUE(says(put(c.value, d), c.doubleError)) << c.value.dump();
        if (*c.doubleError) {
            EXPECT_EQ(d, 7) << c.value.dump();
        }
    }
    // Read as a double, 3.4028235e38 lies slightly above the largest float, so a plain comparison
    // with that limit would refuse it. It must be accepted and land on the limit itself.
    float big = 0;
    EXPECT_EQ(put(json(3.4028235e38), big), "");
    EXPECT_EQ(big, std::numeric_limits<float>::max());

    Vec3 v{1, 2, 3};
    // Entries count from 0, so entry 1 is the middle one. The valid 0 before it would already have
    // replaced x if entries were written one at a time.
    EXPECT_TRUE(says(put(json{0, 1e39, 0}, v), "entry 1: 1e+39 is out of range for a float"));
    EXPECT_EQ(v, (Vec3{1, 2, 3})) << "no part of the vector changes";
}

TEST(FieldTraits, IntegersBeyondTheirTypeAreRefusedAndTheFieldKept) {
    struct Case {
        json value;
        bool int32Takes, int64Takes;
    } cases[] = {
        {2147483647, true, true},
        {2147483648LL, false, true},
        {-2147483649LL, false, true},
        {std::numeric_limits<std::int64_t>::min(), false, true},
        {std::numeric_limits<std::uint64_t>::max(), false, false},
        {1.5, false, false},
    };
    // Only acceptance is compared, not the error text. 2147483648 is one past the int32 maximum
    // yet fits int64, while 1.5 is refused by both rather than truncated.
    for (const Case& c : cases) {
        std::int32_t i = 7;
        EXPECT_EQ(put(c.value, i).empty(), c.int32Takes) << c.value.dump();
        if (!c.int32Takes) {
            EXPECT_EQ(i, 7) << c.value.dump();
        }
        std::int64_t l = 7;
        EXPECT_EQ(put(c.value, l).empty(), c.int64Takes) << c.value.dump();
        if (!c.int64Takes) {
            EXPECT_EQ(l, 7) << c.value.dump();
        }
    }
}
