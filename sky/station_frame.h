// Internals of the station's sky: ERFA's context for one station and one
// moment, shared by the per-row view and the night's search. Not for callers.
#pragma once

#include <erfa.h>
#include <erfam.h>

#include "sky/earth_ephemeris.h"
#include "sky/observatory_codes.h"
#include "textconv/textconv.h"

namespace trasel::sky::detail {

struct HorizonPlace {
    double Altitude;  // degrees
    double Azimuth;   // degrees from north through east
};

// The geodetic longitude, latitude (radians) and height (metres, WGS84) of
// the station that rho cos phi', rho sin phi' and the longitude give, with
// the Earth's equatorial radius (6378.137 km) as the unit.
struct GeodeticPlace {
    double Longitude;
    double Latitude;
    double Height;
};
GeodeticPlace GeodeticOf(const Observatory& station);

// UTC as ERFA's two-part quasi Julian date, and whether the year is dubious
// for the leap-second table.
struct UtcDate {
    double Part1;
    double Part2;
    bool Dubious;
};
UtcDate UtcOf(DateTimeValue utc);

class StationMoment {
public:
    // earth: where the Earth's states come from, shared by the moments of a run.
    StationMoment(const GeodeticPlace& place, DateTimeValue utc, EarthEphemeris& earth);

    HorizonPlace Object(double raDeg, double decDeg) const;  // astrometric ICRS
    HorizonPlace Sun() const { return sun_; }
    HorizonPlace Moon() const { return moon_; }
    double MoonIllumination() const { return moonIllumination_; }
    bool Dubious() const { return dubious_; }

private:
    HorizonPlace Observed(const double cirsDirection[3]) const;

    mutable eraASTROM astrom_{};  // ERFA 2.0 takes it by non-const pointer
    bool dubious_ = false;
    HorizonPlace sun_{};
    HorizonPlace moon_{};
    double moonIllumination_ = 0;
};

}  // namespace trasel::sky::detail
