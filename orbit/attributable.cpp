/*
 * Turns a direction, a distance and their rates into a heliocentric state, and packs the same six
 * numbers into an array and back. ToArray and FromArray must keep one index order, or a round trip
 * would swap values.
 */
#include "orbit/attributable.h"

#include <cmath>

namespace trasel::orbit {

State StateOf(const Attributable& a, const Vantage& vantage)
{
    const double ca = std::cos(a.RightAscension), sa = std::sin(a.RightAscension);
    const double cd = std::cos(a.Declination), sd = std::sin(a.Declination);
    const Vector3 toward{cd * ca, cd * sa, sd};
    const Vector3 alongRa{-cd * sa, cd * ca, 0};  // d(toward)/d(ra)
    const Vector3 alongDec{-sd * ca, -sd * sa, cd};
    const Vector3 position = vantage.Position + a.Range * toward;
    // The product rule applied to the position above. alongRa already carries cos(declination), so
    // RaRate must not be scaled by it beforehand.
    const Vector3 velocity =
        vantage.Velocity + a.RangeRate * toward + a.Range * (a.RaRate * alongRa + a.DecRate * alongDec);
    return {position, velocity};
}

void ToArray(const Attributable& a, double values[6])
{
    values[0] = a.RightAscension;
    values[1] = a.Declination;
    values[2] = a.RaRate;
    values[3] = a.DecRate;
    values[4] = a.Range;
    values[5] = a.RangeRate;
}

Attributable FromArray(const double values[6])
{
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

}  // namespace trasel::orbit
