// A fitted orbit's predictions for one observer over a listing: where the
// object stands in that observer's sky at each UTC time, how fast it moves
// there, how sure the place is, and its distances and angles.
#pragma once

#include <optional>

#include "orbit/elements.h"
#include "orbit/orbit_fit.h"
#include "sky/observer_position.h"
#include "textconv/textconv.h"

namespace trasel::orbit {

struct EphemerisPoint {
    double RightAscension;            // degrees, 0 <= ra < 360, astrometric
    double Declination;               // degrees
    double Delta;                     // au, from the observer
    double SunDistance;               // au, r
    double Elongation;                // degrees, the object from the Sun as the observer sees them
    double PhaseAngle;                // degrees, the observer from the Sun as the object sees them
    std::optional<double> Magnitude;  // V, from the orbit's H; none without H
    // The place's covariance on the sky, arcseconds squared (ra times cos dec, dec).
    double VarianceRa, CovarianceRaDec, VarianceDec;
    bool TimeScaleDubious;
};

struct SkyRates {
    double RaCosDec;  // "/min, positive eastward
    double Dec;       // "/min, positive northward
};

class OrbitEphemeris {
public:
    // site: geocentric without --station, the station's with it.
    OrbitEphemeris(FittedOrbit orbit, sky::ObserverSite site);

    const FittedOrbit& Orbit() const { return orbit_; }
    Elements OrbitalElements() const { return ElementsOf(orbit_.AtEpoch, orbit_.Epoch); }
    // The variances are worked out only withCovariance (zero otherwise).
    EphemerisPoint At(DateTimeValue utc, bool withCovariance);
    // The motion at that time, over a minute either side.
    SkyRates RatesAt(DateTimeValue utc);
    // The apparent speed over the hour after utc, "/min, as the listing's
    // first line gives it.
    double SpeedAfter(DateTimeValue utc);

private:
    Vector3 ObserverAt(DateTimeValue utc, double& tt, bool& dubious);

    FittedOrbit orbit_;
    sky::ObserverSite site_;
    sky::ObserverPlaces places_;
};

}  // namespace trasel::orbit
