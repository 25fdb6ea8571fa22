#include "analysis/motion_rates.h"

#include <cmath>

#include "anglemath/anglemath.h"

namespace trasel::analysis {
namespace {

// Degrees per day to arcseconds per minute: 3600 / 1440.
constexpr long double kDegreesPerDayToArcsecPerMinute = 2.5L;

}  // namespace

MotionRates RatesAt(const MotionFit& fit, double declination)
{
    MotionRates rates{};
    rates.RaCosDec = fit.RaSlope * CosDeg(declination) * kDegreesPerDayToArcsecPerMinute;
    rates.Dec = fit.DecSlope * kDegreesPerDayToArcsecPerMinute;
    // East of north: north is 0, east (right ascension growing) is 90. An
    // object at rest gets 0.
    if (rates.RaCosDec != 0 || rates.Dec != 0) {
        rates.PositionAngle = std::atan2(rates.RaCosDec, rates.Dec) * kRadToDeg;
        if (rates.PositionAngle < 0)
            rates.PositionAngle += 360.0L;
        if (rates.PositionAngle >= 360.0L)
            rates.PositionAngle = 0;
    }
    return rates;
}

}  // namespace trasel::analysis
