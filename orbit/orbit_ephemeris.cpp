/*
 * Predicts where a fitted orbit's object appears to one observer, and how fast it moves there.
 * Each method takes UTC, and ObserverAt turns it into TT and the observer's heliocentric place,
 * which the orbit's prediction then needs. At gives the full point for one time, while RatesAt and
 * SpeedAfter compare directions at two times. Angles are radians inside and leave as degrees or
 * arcseconds.
 */
#include "orbit/orbit_ephemeris.h"

#include <cmath>
#include <numbers>

#include "orbit/magnitude.h"
#include "orbit/sky_direction.h"

namespace trasel::orbit {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// atan2 keeps its accuracy near 0 and 180 degrees, where an arc cosine loses digits, and the
// vectors need not be of unit length.
double AngleBetween(const Vector3& a, const Vector3& b)
{
    return std::atan2(Norm(Cross(a, b)), Dot(a, b)) * kDegrees;
}

// The angle between two places on the sky, arcseconds.
double Separation(double ra1, double dec1, double ra2, double dec2)
{
    return AngleBetween(UnitVector(ra1, dec1), UnitVector(ra2, dec2)) * 3600.0;
}

}  // namespace

OrbitEphemeris::OrbitEphemeris(FittedOrbit orbit, sky::ObserverSite site) : orbit_(std::move(orbit)), site_(site) {}

// Overwrites tt and dubious at each call, so a caller wanting the flag for several times must
// combine the values itself.
Vector3 OrbitEphemeris::ObserverAt(DateTimeValue utc, double& tt, bool& dubious)
{
    const sky::ObserverPlace place = places_.At(site_, utc);
    tt = place.Tt;
    dubious = place.TimeScaleDubious;
    return {place.Heliocentric[0], place.Heliocentric[1], place.Heliocentric[2]};
}

EphemerisPoint OrbitEphemeris::At(DateTimeValue utc, bool withCovariance)
{
    double tt = 0;
    bool dubious = false;
    const Vector3 observer = ObserverAt(utc, tt, dubious);
    const Prediction prediction = PredictAt(orbit_, tt, observer, withCovariance);
    EphemerisPoint point{};
    point.RightAscension = prediction.RightAscension * kDegrees;
    point.Declination = prediction.Declination * kDegrees;
    point.Delta = prediction.Distance;
    point.SunDistance = Norm(prediction.Heliocentric);
    const Vector3 toObject = prediction.Heliocentric - observer;
    // The Sun is the origin, so -observer points from the observer to the Sun. With the observer
    // at (1, 0, 0) and the object at (2.5, 0, 0), the elongation is 180 and the phase angle 0.
    point.Elongation = AngleBetween(toObject, -1.0 * observer);
    point.PhaseAngle = AngleBetween(-1.0 * prediction.Heliocentric, observer - prediction.Heliocentric);
    if (orbit_.AbsoluteMagnitude)
        point.Magnitude =
            ApparentMagnitude(*orbit_.AbsoluteMagnitude, point.SunDistance, point.Delta, point.PhaseAngle);
    point.VarianceRa = prediction.VarianceRa;
    point.CovarianceRaDec = prediction.CovarianceRaDec;
    point.VarianceDec = prediction.VarianceDec;
    point.TimeScaleDubious = dubious;
    return point;
}

SkyRates OrbitEphemeris::RatesAt(DateTimeValue utc)
{
    constexpr double kMinute = 1.0 / 1440.0;
    double ttBefore = 0, ttAfter = 0;
    bool dubious = false;
    // The observer's place is taken anew at each end, so the observer's own motion shows in the
    // rates.
    const Vector3 observerBefore = ObserverAt(utc - kMinute, ttBefore, dubious);
    const Vector3 observerAfter = ObserverAt(utc + kMinute, ttAfter, dubious);
    const Direction before = DirectionAt(orbit_.AtEpoch, orbit_.Epoch, ttBefore, observerBefore);
    const Direction after = DirectionAt(orbit_.AtEpoch, orbit_.Epoch, ttAfter, observerAfter);
    // remainder keeps the difference within half a turn: from 0.001 short of a full turn to 0.001
    // past zero is 0.002, not nearly -2 pi. The final division by 2 is for the two minutes
    // spanned.
    const double dRa = std::remainder(after.RightAscension - before.RightAscension, 2 * std::numbers::pi);
    const double cosDec = std::cos((after.Declination + before.Declination) / 2);
    return {dRa * cosDec * kDegrees * 3600.0 / 2, (after.Declination - before.Declination) * kDegrees * 3600.0 / 2};
}

double OrbitEphemeris::SpeedAfter(DateTimeValue utc)
{
    constexpr double kHour = 1.0 / 24.0;
    double ttStart = 0, ttEnd = 0;
    bool dubious = false;
    const Vector3 observerStart = ObserverAt(utc, ttStart, dubious);
    const Vector3 observerEnd = ObserverAt(utc + kHour, ttEnd, dubious);
    const Direction start = DirectionAt(orbit_.AtEpoch, orbit_.Epoch, ttStart, observerStart);
    const Direction end = DirectionAt(orbit_.AtEpoch, orbit_.Epoch, ttEnd, observerEnd);
    // The great-circle distance over the hour, divided by its 60 minutes: 30" gives 0.5"/min,
    // without a direction.
    return Separation(start.RightAscension, start.Declination, end.RightAscension, end.Declination) / 60.0;
}

}  // namespace trasel::orbit
