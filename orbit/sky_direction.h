// Where an orbit puts the object in an observer's sky: the astrometric
// right ascension and declination (ICRS, as records give them), the place
// the object held when the light left it, seen from where the observer
// stood.
#pragma once

#include "orbit/two_body.h"

namespace trasel::orbit {

struct Direction {
    double RightAscension;  // radians, 0 <= ra < 2 pi
    double Declination;     // radians
    double Distance;        // au, from the observer, when the light left
    Vector3 Heliocentric;   // the object's place then, au
};

// The orbit's state at epoch (TT days from J2000.0), seen at TT time tt from
// the observer's heliocentric place. The light time is iterated until it
// changes by under a microsecond. Throws std::domain_error as Propagate.
Direction DirectionAt(const State& atEpoch, double epoch, double tt, const Vector3& observer);

// The same with the light time given (days), not iterated: for orbits a
// hair apart, whose light times differ by far less than a microsecond.
Direction DirectionWithLightTime(const State& atEpoch, double epoch, double tt, const Vector3& observer,
                                 double lightTime);

// How far (ra, dec) stands from (fromRa, fromDec) on the sky, radians:
// the right ascension's difference within half a turn times cos(atDec),
// then the declination's.
struct SkyOffset {
    double East;
    double North;
};
SkyOffset OffsetFrom(double ra, double dec, double fromRa, double fromDec, double atDec);

// A unit vector's right ascension (0 to 2 pi) and declination.
void ToAngles(const Vector3& unit, double& ra, double& dec);
Vector3 UnitVector(double ra, double dec);

}  // namespace trasel::orbit
