// Where a position stands in the sky of an observatory: altitude, azimuth,
// airmass, the Sun's altitude and the Moon's distance and phase, for a time
// in UTC. The IAU's standard routines (ERFA) do the astronomy; see
// docs/station.md for the path taken and what is neglected.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "sky/observatory_codes.h"
#include "textconv/textconv.h"

namespace trasel::sky {

namespace detail {
class StationMoment;
}

struct StationView {
    double Altitude;                // degrees above the horizon, without refraction
    double Azimuth;                 // degrees from north through east, 0 <= az < 360
    std::optional<double> Airmass;  // Kasten & Young (1989); none below the horizon
    double SunAltitude;             // degrees, the Sun's centre, without refraction
    double MoonSeparation;          // degrees between the position and the Moon's centre
    double MoonIllumination;        // illuminated fraction of the Moon's disc, 0..1
    // The time lies outside the years ERFA's leap-second table covers with
    // confidence (before 1960 or more than five years after the table's
    // release): TT - UTC is a guess and the result is less exact.
    bool TimeScaleDubious;
};

// The view of an astrometric (ICRS, J2000 as the records give it) right
// ascension and declination, in degrees, from a station at a UTC time
// (days from 30/12/1899 00:00 UTC). Annual and diurnal aberration, light
// deflection by the Sun and precession-nutation (IAU 2006/2000A) are applied;
// UT1 - UTC, polar motion and refraction are not. A time ERFA refuses
// (before the year -4799) throws TraselError.
StationView ViewFrom(const Observatory& station, DateTimeValue utc, double raDeg, double decDeg);

// One station's sky over a run. The frame of a time (ERFA's chain from
// astrometric to observed place, the Sun and the Moon: nearly all the
// work) is worked out once and kept, for up to kMostMoments times, so
// that the objects of a run, listed at the same times and searched over
// the same night, share it. Results are those of ViewFrom, bit for bit.
class StationSky {
public:
    static constexpr std::size_t kMostMoments = 8192;

    explicit StationSky(const Observatory& station);
    ~StationSky();
    StationSky(const StationSky&) = delete;
    StationSky& operator=(const StationSky&) = delete;

    const Observatory& Station() const { return station_; }
    StationView View(DateTimeValue utc, double raDeg, double decDeg);
    // The frame at that time; valid until the next call. Throws as ViewFrom.
    const detail::StationMoment& Moment(DateTimeValue utc);

private:
    struct Moments;
    Observatory station_;
    std::unique_ptr<Moments> moments_;
};

// The relative air mass of Kasten & Young (1989) at an altitude (degrees,
// true, without refraction):
//   X = 1 / (sin h + 0.50572 (h + 6.07995)^-1.6364)
// 0.99971 at the zenith, 1.99 at 30 degrees, 37.9 at the horizon. Nothing
// for an altitude below 0.
std::optional<double> KastenYoungAirmass(double altitudeDeg);

// The warning to show once when any time used was TimeScaleDubious.
extern const char* const kTimeScaleDubiousWarning;

}  // namespace trasel::sky
