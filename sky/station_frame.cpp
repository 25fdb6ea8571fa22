#include "sky/station_frame.h"

#include <cmath>
#include <string>

namespace trasel::sky::detail {
namespace {

constexpr double kEarthRadiusMetres = 6378137.0;             // the unit of rho cos phi', rho sin phi'
constexpr double kLightTimePerAu = 499.004783836 / 86400.0;  // days

double Degrees(double radians)
{
    return radians * ERFA_DR2D;
}

}  // namespace

GeodeticPlace GeodeticOf(const Observatory& station)
{
    const double lon = station.LongitudeEast * ERFA_DD2R;
    double xyz[3] = {station.RhoCosPhi * std::cos(lon) * kEarthRadiusMetres,
                     station.RhoCosPhi * std::sin(lon) * kEarthRadiusMetres, station.RhoSinPhi * kEarthRadiusMetres};
    GeodeticPlace place{};
    if (eraGc2gd(ERFA_WGS84, xyz, &place.Longitude, &place.Latitude, &place.Height) != 0)
        throw TraselError("observatory code " + station.Code + ": no geodetic place for its constants");
    return place;
}

UtcDate UtcOf(DateTimeValue utc)
{
    // The program's dates run from 1/1/0001 (day -693593) to 31/12/9999.
    if (!(utc >= -693593.0 && utc < 2958466.0))
        throw TraselError("the time " + std::to_string(utc) + " lies outside the years 1 to 9999");
    // Whole milliseconds of the day, as the listing's times are written.
    const double day = std::floor(utc);
    long long ms = std::llround((utc - day) * 86400000.0);
    if (ms > 86399999)
        ms = 86399999;
    const CivilDate date = DecodeDayNumber(static_cast<std::int64_t>(day));
    const int hour = static_cast<int>(ms / 3600000);
    const int minute = static_cast<int>(ms / 60000 % 60);
    const double seconds = static_cast<double>(ms % 60000) / 1000.0;
    UtcDate result{};
    const int status =
        eraDtf2d("UTC", date.Year, date.Month, date.Day, hour, minute, seconds, &result.Part1, &result.Part2);
    if (status < 0)
        throw TraselError("the time " + std::to_string(utc) + " lies outside the dates ERFA accepts");
    // Both +1 (dubious year) and +3 (dubious year and leap-second seconds).
    result.Dubious = (status & 1) != 0;
    return result;
}

StationMoment::StationMoment(const GeodeticPlace& place, DateTimeValue utc, EarthEphemeris& earth)
{
    const UtcDate date = UtcOf(utc);
    dubious_ = date.Dubious;

    double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0, ut11 = 0, ut12 = 0;
    const int taiStatus = eraUtctai(date.Part1, date.Part2, &tai1, &tai2);
    if (taiStatus < 0)
        throw TraselError("the time " + std::to_string(utc) + " lies outside the dates ERFA accepts");
    dubious_ = dubious_ || taiStatus == 1;
    eraTaitt(tai1, tai2, &tt1, &tt2);
    // UT1 - UTC taken as 0; the day's own leap-second entry judges the year.
    dubious_ = dubious_ || eraUtcut1(date.Part1, date.Part2, 0.0, &ut11, &ut12) == 1;

    // The chain from astrometric to observed place, assembled as eraApco13
    // assembles it, but with the IAU 2000B precession-nutation (eraXys00b,
    // within 3 milliarcseconds of 2006/2000A from 1900 to 2100 and nine
    // times cheaper) and the Earth's states interpolated between whole days
    // (EarthEphemeris): the Earth's position and velocity, the CIP and the
    // CIO locator, the Earth rotation angle. Polar motion is taken as 0 and
    // refraction is off (refa = refb = 0).
    EarthState earthState = earth.At(tt1, tt2);
    double x = 0, y = 0, s = 0;
    eraXys00b(tt1, tt2, &x, &y, &s);
    eraApco(tt1, tt2, earthState.Barycentric, earthState.Heliocentric[0], x, y, s, eraEra00(ut11, ut12),
            place.Longitude, place.Latitude, place.Height, 0.0, 0.0, eraSp00(tt1, tt2), 0.0, 0.0, &astrom_);

    // The Sun from the station: astrom_.eh points from the Sun to the
    // station. The Sun barely moves in the light time, so the geometric
    // direction with the station's aberration is the apparent one.
    double sunDirection[3], sunAberrated[3], sunCirs[3];
    eraSxp(-1.0, astrom_.eh, sunDirection);
    eraAb(sunDirection, astrom_.v, astrom_.em, astrom_.bm1, sunAberrated);
    eraRxp(astrom_.bpn, sunAberrated, sunCirs);
    sun_ = Observed(sunCirs);

    // The Moon from the station, in the geocentric frame: its geocentric
    // place at the time the light left it less the station's geocentric
    // place. Light time and annual aberration cancel for a body this near
    // the Earth (both come from the same motion), so neither is applied;
    // the diurnal aberration is, inside eraAtioq.
    double station[3];
    eraPmp(astrom_.eb, earthState.Barycentric[0], station);  // astrom_.eb is the station's barycentric place
    double moonPv[2][3];
    eraMoon98(tt1, tt2, moonPv);
    double moonFromStation[3];
    eraPmp(moonPv[0], station, moonFromStation);
    eraMoon98(tt1, tt2 - eraPm(moonFromStation) * kLightTimePerAu, moonPv);
    eraPmp(moonPv[0], station, moonFromStation);
    double moonCirs[3];
    eraRxp(astrom_.bpn, moonFromStation, moonCirs);
    moon_ = Observed(moonCirs);

    // The phase angle at the Moon between the Sun and the station.
    double sunFromStation[3], sunFromMoon[3], stationFromMoon[3];
    eraSxp(astrom_.em, sunDirection, sunFromStation);
    eraPmp(sunFromStation, moonFromStation, sunFromMoon);
    eraSxp(-1.0, moonFromStation, stationFromMoon);
    const double phaseAngle = eraSepp(sunFromMoon, stationFromMoon);
    moonIllumination_ = (1.0 + std::cos(phaseAngle)) / 2.0;
}

HorizonPlace StationMoment::Object(double raDeg, double decDeg) const
{
    double ri = 0, di = 0;
    eraAtciq(raDeg * ERFA_DD2R, decDeg * ERFA_DD2R, 0.0, 0.0, 0.0, 0.0, &astrom_, &ri, &di);
    double cirs[3];
    eraS2c(ri, di, cirs);
    return Observed(cirs);
}

HorizonPlace StationMoment::Observed(const double cirsDirection[3]) const
{
    double direction[3] = {cirsDirection[0], cirsDirection[1], cirsDirection[2]};
    double ri = 0, di = 0;
    eraC2s(direction, &ri, &di);
    double azimuth = 0, zenithDistance = 0, hourAngle = 0, dec = 0, ra = 0;
    eraAtioq(eraAnp(ri), di, &astrom_, &azimuth, &zenithDistance, &hourAngle, &dec, &ra);
    return {90.0 - Degrees(zenithDistance), Degrees(eraAnp(azimuth))};
}

}  // namespace trasel::sky::detail
