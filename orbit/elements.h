// An orbit's classical elements on the ecliptic of J2000.0, as observers
// and orbit catalogues give them, from a heliocentric state.
#pragma once

#include "orbit/two_body.h"

namespace trasel::orbit {

// The obliquity of the ecliptic at J2000.0 (IAU 1976): 84381.448".
inline constexpr double kObliquityJ2000 = 84381.448 / 3600.0 * 0.017453292519943295;

struct Elements {
    double Epoch;          // TT, days from J2000.0
    double SemimajorAxis;  // au; negative for a hyperbola
    double Eccentricity;
    double Inclination;           // degrees, to the ecliptic
    double AscendingNode;         // degrees, Omega
    double ArgumentOfPerihelion;  // degrees, omega
    double MeanAnomaly;           // degrees (the hyperbolic mean anomaly for e > 1)
    double PerihelionDistance;    // au, q
};

Elements ElementsOf(const State& state, double epoch);
// The elements' state (the inverse of ElementsOf, for e < 1).
State StateOf(const Elements& elements);

// Equatorial (ICRS) axes to the ecliptic of J2000.0 and back.
Vector3 ToEcliptic(const Vector3& equatorial);
Vector3 ToEquatorial(const Vector3& ecliptic);

}  // namespace trasel::orbit
