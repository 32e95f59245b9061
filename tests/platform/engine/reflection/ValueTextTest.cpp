#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/reflection/Value.h"

using namespace pv;

// Messages show values through ToText; whole numbers print without a point, and a number of any
// size (beyond a 64-bit integer, infinite, not a number) prints as itself instead of being cast.
TEST(ValueText, ShowsNumbersOfAnySize) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr float finf = std::numeric_limits<float>::infinity();
    struct Case {
        Value value;
        const char* text;
    };
    const Case cases[] = {
        {3.0, "3"},
        {-7.0, "-7"},
        {0.5, "0.5"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {-9.3e18, "-9.3e+18"},
        {1e38, "1e+38"},
        {-1e300, "-1e+300"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {2.5f, "2.5"},
        {finf, "inf"},
        {Vec3(finf, 1, -finf), "(inf, 1, -inf)"},
        {Color{std::numeric_limits<float>::quiet_NaN(), 0, 1, 1}, "RGBA(nan, 0, 1, 1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToText(c.value), c.text);
}
