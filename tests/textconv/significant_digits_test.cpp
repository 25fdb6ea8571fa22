#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "textconv/detail_short_ways.h"

namespace trasel {
namespace {

std::string Text(const detail::SignificantDigits& digits)
{
    return std::string(digits.Digits.begin(), digits.Digits.end()) + "e" + std::to_string(digits.Exponent);
}

// Digits rounded by hand from the exact binary values.
TEST(SignificantDigitsTest, ShortWayRoundsTheExactValueTiesToEven)
{
    const struct {
        const char* name;
        long double magnitude;
        const char* expected;
    } rows[] = {
        {"one", 1.0L, "100000000000000000e0"},
        {"an eighth", 0.125L, "125000000000000000e-1"},
        // 0xCCCCCCCCCCCCCCCDp-67 = 0.10000000000000000000135...
        {"0.1 just above a tenth", 0.1L, "100000000000000000e-1"},
        {"tie, even below", 123456789012345678.5L, "123456789012345678e17"},
        {"tie, odd rounds up", 123456789012345679.5L, "123456789012345680e17"},
        // Nearest to ...99.99 is ...99.9921875: rounds up into a new digit.
        {"carry into the next power", 99999999999999999.99L, "100000000000000000e17"},
        // 10^18 - 1/16 has 19 digits before the point: rounds up to 10^18.
        {"largest below 10^18", std::nextafter(1e18L, 0.0L), "100000000000000000e18"},
        {"right ascension", 359.99999999999999L, "359999999999999990e2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        detail::SignificantDigits digits;
        ASSERT_TRUE(detail::TryShortSignificantDigits(row.magnitude, digits));
        EXPECT_EQ(Text(digits), row.expected);
        EXPECT_EQ(Text(detail::GeneralSignificantDigits(row.magnitude)), row.expected);
    }
}

TEST(SignificantDigitsTest, ShortWayDeclinesOutsideItsRange)
{
    for (const long double magnitude : {0.0L, 0.0999L, 1e18L, 1e300L, 1e-300L}) {
        detail::SignificantDigits digits;
        digits.Exponent = 99;
        EXPECT_FALSE(detail::TryShortSignificantDigits(magnitude, digits)) << static_cast<double>(magnitude);
        EXPECT_EQ(digits.Exponent, 99);
    }
}

// Random significands at every binary exponent of the range, and values a
// hair either side of ties, give the C library's digits.
TEST(SignificantDigitsTest, ShortWayAgreesWithTheGeneralWay)
{
    std::mt19937_64 random(20261213);
    for (int binaryExponent = -3; binaryExponent <= 60; ++binaryExponent) {
        for (int i = 0; i < 2000; ++i) {
            const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
            long double magnitude = std::ldexp(static_cast<long double>(significand), binaryExponent - 64);
            if (i % 3 == 1)  // a tie at the 18th digit where one is representable
                magnitude = std::round(magnitude * 2.0L) / 2.0L + 0.5L;
            if (i % 3 == 2)
                magnitude = std::nextafter(magnitude, 0.0L);
            detail::SignificantDigits digits;
            if (!detail::TryShortSignificantDigits(magnitude, digits))
                continue;
            ASSERT_EQ(Text(digits), Text(detail::GeneralSignificantDigits(magnitude))) << std::hexfloat << magnitude;
        }
    }
}

}  // namespace
}  // namespace trasel
