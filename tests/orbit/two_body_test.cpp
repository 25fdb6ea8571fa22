// Kepler's motion against worked examples, and the elements against the
// state they come from.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orbit/elements.h"
#include "orbit/two_body.h"

namespace trasel::orbit {
namespace {

// Vallado, Fundamentals of Astrodynamics and Applications, Example 2-4 (the
// Kepler problem about the Earth, mu = 398600.4418 km^3/s^2): 40 minutes
// after r0, v0 the satellite is at r, v. Kilometres are kept and the second
// is rescaled so that the Earth's mu takes the Sun's value in these units.
TEST(Propagate, MatchesValladoExample)
{
    const double earthMu = 398600.4418;               // km^3 / s^2
    const double unit = std::sqrt(kSunGm / earthMu);  // seconds in one time unit
    const State start{{1131.340, -2282.343, 6672.423}, {-5.64305 * unit, 4.30333 * unit, 2.42879 * unit}};
    const State end = Propagate(start, 40 * 60 / unit);
    EXPECT_NEAR(end.Position.X, -4219.7527, 2e-3);
    EXPECT_NEAR(end.Position.Y, 4363.0292, 2e-3);
    EXPECT_NEAR(end.Position.Z, -3958.7666, 2e-3);
    EXPECT_NEAR(end.Velocity.X / unit, 3.689866, 2e-6);
    EXPECT_NEAR(end.Velocity.Y / unit, -1.916735, 2e-6);
    EXPECT_NEAR(end.Velocity.Z / unit, -6.112511, 2e-6);
}

// A circle of 1 au: a quarter of its period (2 pi / k days) turns the
// position a right angle, and the speed is k au/day all the way.
TEST(Propagate, CircleTurnsAQuarterInAQuarterPeriod)
{
    const double k = std::sqrt(kSunGm);
    const State start{{1, 0, 0}, {0, k, 0}};
    const double period = 2 * std::numbers::pi / k;
    const State quarter = Propagate(start, period / 4);
    EXPECT_NEAR(quarter.Position.X, 0, 1e-12);
    EXPECT_NEAR(quarter.Position.Y, 1, 1e-12);
    EXPECT_NEAR(quarter.Velocity.X, -k, 1e-14);
    const State back = Propagate(start, -period / 4);
    EXPECT_NEAR(back.Position.Y, -1, 1e-12);
}

// Forward then back again returns the state, for an ellipse, a near
// parabola and a hyperbola, over short and long times.
TEST(Propagate, ThereAndBackAgain)
{
    struct Case {
        const char* Name;
        State Start;
        double Days;
    };
    const double escape = std::sqrt(2 * kSunGm);  // at 1 au
    const Case cases[] = {
        {"main-belt ellipse", {{2.1, 0.4, -0.3}, {-0.002, 0.0105, 0.001}}, 400},
        {"near parabola", {{0.9, 0.1, 0}, {0, escape * 0.99999, 0.0001}}, 120},
        {"hyperbola", {{1, 0, 0}, {0, escape * 1.5, 0}}, 60},
        {"an hour", {{1.3, -0.2, 0.1}, {0.003, 0.014, -0.002}}, 1.0 / 24},
    };
    for (const Case& c : cases) {
        const State there = Propagate(c.Start, c.Days);
        const State back = Propagate(there, -c.Days);
        EXPECT_NEAR(back.Position.X, c.Start.Position.X, 1e-10) << c.Name;
        EXPECT_NEAR(back.Position.Y, c.Start.Position.Y, 1e-10) << c.Name;
        EXPECT_NEAR(back.Position.Z, c.Start.Position.Z, 1e-10) << c.Name;
        EXPECT_NEAR(back.Velocity.Y, c.Start.Velocity.Y, 1e-12) << c.Name;
        // Energy and angular momentum are kept along the way.
        const auto energy = [](const State& s) { return Dot(s.Velocity, s.Velocity) / 2 - kSunGm / Norm(s.Position); };
        EXPECT_NEAR(energy(there), energy(c.Start), 1e-14) << c.Name;
        EXPECT_NEAR(Norm(Cross(there.Position, there.Velocity)), Norm(Cross(c.Start.Position, c.Start.Velocity)), 1e-14)
            << c.Name;
    }
}

TEST(Propagate, RefusesTheSunsCentre)
{
    EXPECT_THROW(Propagate({{0, 0, 0}, {0, 0.01, 0}}, 1), std::domain_error);
}

// A hand-built orbit on the ecliptic: at perihelion on the x axis, q = a(1 -
// e), moving along y at sqrt(GM (1 + e) / q).
TEST(Elements, OfAPerihelionOnTheEcliptic)
{
    const double a = 2.5, e = 0.2, q = a * (1 - e);
    const State atPerihelion{ToEquatorial({q, 0, 0}), ToEquatorial({0, std::sqrt(kSunGm * (1 + e) / q), 0})};
    const Elements elements = ElementsOf(atPerihelion, 100);
    EXPECT_NEAR(elements.SemimajorAxis, a, 1e-12);
    EXPECT_NEAR(elements.Eccentricity, e, 1e-12);
    EXPECT_NEAR(elements.PerihelionDistance, q, 1e-12);
    EXPECT_NEAR(elements.Inclination, 0, 1e-9);
    EXPECT_NEAR(std::remainder(elements.MeanAnomaly, 360.0), 0, 1e-9);
    EXPECT_EQ(elements.Epoch, 100);
}

// The elements of (1) Ceres, about 2000, carried to a state and back.
TEST(Elements, RoundTripThroughTheState)
{
    const Elements ceres{0, 2.7658, 0.0785, 10.583, 80.494, 73.923, 6.0, 0};
    const Elements back = ElementsOf(StateOf(ceres), 0);
    EXPECT_NEAR(back.SemimajorAxis, ceres.SemimajorAxis, 1e-10);
    EXPECT_NEAR(back.Eccentricity, ceres.Eccentricity, 1e-12);
    EXPECT_NEAR(back.Inclination, ceres.Inclination, 1e-9);
    EXPECT_NEAR(back.AscendingNode, ceres.AscendingNode, 1e-9);
    EXPECT_NEAR(back.ArgumentOfPerihelion, ceres.ArgumentOfPerihelion, 1e-8);
    EXPECT_NEAR(back.MeanAnomaly, ceres.MeanAnomaly, 1e-8);
    EXPECT_NEAR(back.PerihelionDistance, 2.7658 * (1 - 0.0785), 1e-10);
}

}  // namespace
}  // namespace trasel::orbit
