// Where an observer stood when a position was measured: the observer's
// heliocentric place (au, on the ICRS's equatorial axes) at a UTC moment,
// and that moment in TT. The Earth's place is ERFA's (eraEpv00); a
// station's is added from the code list's constants and the Earth's
// rotation, a satellite's from its geocentric place, a roving observer's
// from its longitude, latitude and height.
#pragma once

#include <memory>
#include <string>

#include "sky/observatory_codes.h"
#include "textconv/textconv.h"

namespace trasel::sky {

inline constexpr double kKilometresPerAu = 149597870.7;

// Where on or about the Earth the observer stood.
struct ObserverSite {
    enum class Kind {
        Geocentre,  // the Earth's centre (code 500, or no station asked for)
        Station,    // longitude, rho cos phi', rho sin phi' from the code list
        Offset,     // a geocentric place on the ICRS's axes (a satellite), au
        Geodetic,   // longitude, latitude (degrees, WGS84) and height (metres)
    };
    Kind Type = Kind::Geocentre;
    double Values[3] = {0, 0, 0};  // per kind: lon, rho cos, rho sin / x, y, z / lon, lat, height

    static ObserverSite Geocentre() { return {}; }
    static ObserverSite Of(const Observatory& station)
    {
        return {Kind::Station, {station.LongitudeEast, station.RhoCosPhi, station.RhoSinPhi}};
    }
    static ObserverSite GeocentricOffset(double x, double y, double z) { return {Kind::Offset, {x, y, z}}; }
    static ObserverSite GeodeticPlace(double lonDeg, double latDeg, double heightMetres)
    {
        return {Kind::Geodetic, {lonDeg, latDeg, heightMetres}};
    }
};

struct ObserverPlace {
    double Tt;               // TT, days from J2000.0 (JD 2451545.0 TT)
    double Heliocentric[3];  // au
    double Velocity[3];      // au/day: the Earth's centre's (the site's own motion is left out)
    bool TimeScaleDubious;   // TT - UTC is a guess for that year (before 1960, or far ahead)
};

// The place of an observer at a UTC time (days from 30/12/1899 00:00 UTC).
// The Earth's rotation angle takes UT1 as UTC and polar motion as 0: for a
// station at 0.1 au, under 0.01". A time outside the years 1 to 9999 throws
// TraselError.
class ObserverPlaces {
public:
    ObserverPlaces();
    ~ObserverPlaces();
    ObserverPlaces(const ObserverPlaces&) = delete;
    ObserverPlaces& operator=(const ObserverPlaces&) = delete;

    ObserverPlace At(const ObserverSite& site, DateTimeValue utc);
    // TT of a UTC time, days from J2000.0; sets dubious when TT - UTC is a guess.
    double TerrestrialTime(DateTimeValue utc, bool& dubious);

private:
    struct Earth;
    std::unique_ptr<Earth> earth_;
};

}  // namespace trasel::sky
