// The Earth's states between whole days against ERFA's series itself.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <random>

#include "sky/earth_ephemeris.h"

namespace trasel::sky::detail {
namespace {

TEST(EarthEphemeris, InterpolatedStatesFollowTheSeries)
{
    constexpr double kMetresPerAu = 149597870700.0;
    EarthEphemeris earth;
    std::mt19937_64 random(20261213);
    // 1900 to 2100, and a stretch of consecutive hours as a listing asks.
    std::uniform_real_distribution<double> days(-36525.0, 36525.0);
    double worstPosition = 0, worstVelocity = 0;
    for (int i = 0; i < 2000; ++i) {
        const double sinceJ2000 = i < 1000 ? days(random) : 9000.0 + i / 24.0;
        const EarthState state = earth.At(ERFA_DJ00, sinceJ2000);
        double helio[2][3], bary[2][3];
        eraEpv00(ERFA_DJ00, sinceJ2000, helio, bary);
        for (int k = 0; k < 3; ++k) {
            worstPosition = std::max({worstPosition, std::fabs(state.Heliocentric[0][k] - helio[0][k]),
                                      std::fabs(state.Barycentric[0][k] - bary[0][k])});
            worstVelocity = std::max({worstVelocity, std::fabs(state.Heliocentric[1][k] - helio[1][k]),
                                      std::fabs(state.Barycentric[1][k] - bary[1][k])});
        }
    }
    // 200 m is 0.0003" seen from the Sun; 1 cm/s of velocity moves the
    // aberration by 0.000007".
    EXPECT_LT(worstPosition * kMetresPerAu, 200.0);
    EXPECT_LT(worstVelocity * kMetresPerAu / 86400.0, 0.01);
    RecordProperty("worstPositionMetres", std::to_string(worstPosition * kMetresPerAu));
    RecordProperty("worstVelocityMetresPerSecond", std::to_string(worstVelocity * kMetresPerAu / 86400.0));
}

}  // namespace
}  // namespace trasel::sky::detail
