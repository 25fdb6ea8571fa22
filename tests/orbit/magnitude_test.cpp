// The H, G magnitudes against a hand calculation (G = 0.15):
// tan(10 deg) = 0.176327, phi1 = exp(-3.33 * 0.176327^0.63) = 0.327630,
// phi2 = exp(-1.87 * 0.176327^1.22) = 0.798434, and
// -2.5 log10(0.85 phi1 + 0.15 phi2) = 0.999606 at a phase angle of 20 deg.
#include <gtest/gtest.h>

#include "orbit/magnitude.h"

namespace trasel::orbit {
namespace {

TEST(Magnitude, AgreesWithAHandCalculation)
{
    // r = 2 au, delta = 1 au: 5 log10(2) = 1.505150.
    EXPECT_NEAR(ApparentMagnitude(10, 2, 1, 20), 12.504776, 1e-5);
    EXPECT_NEAR(AbsoluteMagnitude(12.504776, 2, 1, 20), 10, 1e-5);
    EXPECT_NEAR(AbsoluteMagnitude(15, 2, 1, 0), 13.494850, 1e-6);
}

TEST(Magnitude, BandsTurnedToV)
{
    EXPECT_EQ(BandToV('V'), 0.0);
    EXPECT_EQ(BandToV('R'), 0.4);
    EXPECT_EQ(BandToV(' '), -0.8);  // an old photographic magnitude
    EXPECT_EQ(BandToV('g'), -0.35);
    EXPECT_FALSE(BandToV('Q'));
}

}  // namespace
}  // namespace trasel::orbit
