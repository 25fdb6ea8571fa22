/*
 * Computes where an orbit's object appears to an observer, and converts between unit vectors and
 * angles. The orbit is carried to the moment the light left, which depends on the distance being
 * sought, so the light time is either iterated or supplied by the caller.
 */
#include "orbit/sky_direction.h"

#include <cmath>
#include <numbers>

namespace trasel::orbit {

void ToAngles(const Vector3& unit, double& ra, double& dec)
{
    ra = std::atan2(unit.Y, unit.X);
    if (ra < 0)
        ra += 2 * std::numbers::pi;
    dec = std::atan2(unit.Z, std::hypot(unit.X, unit.Y));
}

SkyOffset OffsetFrom(double ra, double dec, double fromRa, double fromDec, double atDec)
{
    // The remainder keeps the difference within half a turn across ra = 0: 0.01 against 6.28 gives
    // about 0.0132, not -6.27.
    return {std::remainder(ra - fromRa, 2 * std::numbers::pi) * std::cos(atDec), dec - fromDec};
}

Vector3 UnitVector(double ra, double dec)
{
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

Direction DirectionAt(const State& atEpoch, double epoch, double tt, const Vector3& observer)
{
    double lightTime = 0;
    Vector3 place{};
    Vector3 seen{};
    // The first pass takes the light time as zero, and each later pass uses the distance of the
    // one before. After ten passes the last place stands, settled or not.
    for (int k = 0; k < 10; ++k) {
        place = Propagate(atEpoch, tt - lightTime - epoch).Position;
        seen = place - observer;
        const double next = Norm(seen) / kLightAuPerDay;
        const bool settled = std::fabs(next - lightTime) < 1e-11;
        lightTime = next;
        if (settled)
            break;
    }
    Direction direction{};
    direction.Distance = Norm(seen);
    direction.Heliocentric = place;
    ToAngles((1 / direction.Distance) * seen, direction.RightAscension, direction.Declination);
    return direction;
}

Direction DirectionWithLightTime(const State& atEpoch, double epoch, double tt, const Vector3& observer,
                                 double lightTime)
{
    Direction direction{};
    direction.Heliocentric = Propagate(atEpoch, tt - lightTime - epoch).Position;
    const Vector3 seen = direction.Heliocentric - observer;
    direction.Distance = Norm(seen);
    ToAngles((1 / direction.Distance) * seen, direction.RightAscension, direction.Declination);
    return direction;
}

}  // namespace trasel::orbit
