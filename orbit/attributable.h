// An orbit's six unknowns as an observer sees them at one moment: the
// object's direction and its rate of change, its distance and the rate of
// that. A short arc fixes the first four well and the last two hardly at
// all; this split lets the least squares hold the last two fixed.
#pragma once

#include "orbit/two_body.h"

namespace trasel::orbit {

struct Attributable {
    double RightAscension;  // radians
    double Declination;     // radians
    double RaRate;          // d(ra)/dt, radians/day
    double DecRate;         // radians/day
    double Range;           // au, from the observer
    double RangeRate;       // au/day
};

// Where the observer stands and moves at the attributable's moment.
struct Vantage {
    Vector3 Position;  // heliocentric, au
    Vector3 Velocity;  // au/day
};

// The object's heliocentric state at that moment.
State StateOf(const Attributable& attributable, const Vantage& vantage);

// The attributable's values as an array, in the order of the struct.
void ToArray(const Attributable& attributable, double values[6]);
Attributable FromArray(const double values[6]);

}  // namespace trasel::orbit
