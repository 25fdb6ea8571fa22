// The rates and position angle of the fitted motion.
#pragma once

#include "ephemeris/ephemeris.h"

namespace trasel::analysis {

struct MotionRates {
    long double RaCosDec;       // "/min, positive eastward
    long double Dec;            // "/min, positive northward
    long double PositionAngle;  // degrees east of north, 0 <= PA < 360
};

// The motion at a declination (degrees) from the fit's slopes.
MotionRates RatesAt(const MotionFit& fit, double declination);

}  // namespace trasel::analysis
