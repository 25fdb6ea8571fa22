/*
 * Turns a UTC time and an observer's site into a heliocentric place. The time goes from UTC
 * through TAI to TT and, separately, to UT1; TT drives the Earth's ephemeris and
 * precession-nutation, UT1 the Earth's rotation. The site becomes a geocentric vector in au, to
 * which the Earth's heliocentric position is added. The ephemeris belongs to the object and serves
 * its At calls, while TerrestrialTime needs the time conversion alone.
 */
#include "sky/observer_position.h"

#include <cmath>
#include <string>

#include "sky/earth_ephemeris.h"
#include "sky/station_frame.h"

namespace trasel::sky {
namespace {

constexpr double kEarthRadiusKm = 6378.137;  // the unit of rho cos phi', rho sin phi'

struct Moment {
    double Tt1, Tt2, Ut11, Ut12;
    bool Dubious;
};

Moment MomentOf(DateTimeValue utc)
{
    const detail::UtcDate date = detail::UtcOf(utc);
    Moment moment{0, 0, 0, 0, date.Dubious};
    double tai1 = 0, tai2 = 0;
    const int status = eraUtctai(date.Part1, date.Part2, &tai1, &tai2);
    if (status < 0)
        throw TraselError("the time " + std::to_string(utc) + " lies outside the dates ERFA accepts");
    // ERFA's status 1 means a dubious year, not a failure: the conversion goes on, and the flag
    // joins what UtcOf already found.
    moment.Dubious = moment.Dubious || status == 1;
    eraTaitt(tai1, tai2, &moment.Tt1, &moment.Tt2);
    // UT1 - UTC taken as 0, as for the station's sky.
    eraUtcut1(date.Part1, date.Part2, 0.0, &moment.Ut11, &moment.Ut12);
    return moment;
}

// A terrestrial place (metres, the Earth's own axes) turned to the
// celestial axes at that moment: precession-nutation (IAU 2000B) and the
// Earth rotation angle, polar motion left out.
void CelestialOf(const double terrestrial[3], const Moment& moment, double celestial[3])
{
    double x = 0, y = 0, s = 0;
    eraXys00b(moment.Tt1, moment.Tt2, &x, &y, &s);
    double celestialToIntermediate[3][3], celestialToTerrestrial[3][3];
    eraC2ixys(x, y, s, celestialToIntermediate);
    eraCr(celestialToIntermediate, celestialToTerrestrial);
    eraRz(eraEra00(moment.Ut11, moment.Ut12), celestialToTerrestrial);
    double terrestrialCopy[3] = {terrestrial[0], terrestrial[1], terrestrial[2]};  // ERFA takes no const
    // The matrix leads from celestial to terrestrial axes; its transpose, the inverse of a
    // rotation, leads back.
    eraTrxp(celestialToTerrestrial, terrestrialCopy, celestial);
}

// The site's geocentric place on the celestial axes, au.
void GeocentricOf(const ObserverSite& site, const Moment& moment, double out[3])
{
    double terrestrial[3] = {0, 0, 0};
    switch (site.Type) {
    case ObserverSite::Kind::Geocentre:
        break;
    case ObserverSite::Kind::Offset:
        for (int k = 0; k < 3; ++k)
            out[k] = site.Values[k];
        // An offset is already in au on the celestial axes, so it must skip both the rotation and
        // the division by metres per au below.
        return;
    case ObserverSite::Kind::Station: {
        const double lon = site.Values[0] * ERFA_DD2R;
        // The constants are in Earth radii: 0.8 at longitude 90 degrees gives y = 0.8 * 6378137 =
        // 5102509.6 m.
        terrestrial[0] = site.Values[1] * std::cos(lon) * kEarthRadiusKm * 1000.0;
        terrestrial[1] = site.Values[1] * std::sin(lon) * kEarthRadiusKm * 1000.0;
        terrestrial[2] = site.Values[2] * kEarthRadiusKm * 1000.0;
        break;
    }
    case ObserverSite::Kind::Geodetic:
        if (eraGd2gc(ERFA_WGS84, site.Values[0] * ERFA_DD2R, site.Values[1] * ERFA_DD2R, site.Values[2], terrestrial) !=
            0)
            throw TraselError("a roving observer's place is not on the Earth");
        break;
    }
    double celestial[3];
    CelestialOf(terrestrial, moment, celestial);
    for (int k = 0; k < 3; ++k)
        out[k] = celestial[k] / (kKilometresPerAu * 1000.0);
}

}  // namespace

struct ObserverPlaces::Earth {
    detail::EarthEphemeris Ephemeris;
};

ObserverPlaces::ObserverPlaces() : earth_(std::make_unique<Earth>()) {}
ObserverPlaces::~ObserverPlaces() = default;

double ObserverPlaces::TerrestrialTime(DateTimeValue utc, bool& dubious)
{
    const Moment moment = MomentOf(utc);
    // Raises the flag but does not clear it, so a caller can gather it over many times and must
    // set it to false first.
    dubious = dubious || moment.Dubious;
    // The epoch comes off the first part before the second is added, so the fraction of a day is
    // not rounded at the size of a Julian date.
    return (moment.Tt1 - ERFA_DJ00) + moment.Tt2;
}

ObserverPlace ObserverPlaces::At(const ObserverSite& site, DateTimeValue utc)
{
    const Moment moment = MomentOf(utc);
    const detail::EarthState earth = earth_->Ephemeris.At(moment.Tt1, moment.Tt2);
    double geocentric[3];
    GeocentricOf(site, moment, geocentric);
    ObserverPlace place{};
    place.Tt = (moment.Tt1 - ERFA_DJ00) + moment.Tt2;
    for (int k = 0; k < 3; ++k) {
        place.Heliocentric[k] = earth.Heliocentric[0][k] + geocentric[k];
        place.Velocity[k] = earth.Heliocentric[1][k];
    }
    place.TimeScaleDubious = moment.Dubious;
    return place;
}

}  // namespace trasel::sky
