/*
 * Computes how an object stands in a station's sky at one UTC moment: its horizon position, its
 * airmass, and its relation to the Sun and Moon. A single StationMoment feeds the figures, so they
 * share one time and place.
 */
#include "cli/observer/station_sky.h"

#include <cmath>

#include "cli/observer/station_frame.h"

namespace trasel::observer {

const char* const kTimeScaleDubiousWarning =
    "warning: a time lies outside the years of ERFA's leap-second table; "
    "TT - UTC is estimated and the station's figures are less exact";

std::optional<double> KastenYoungAirmass(double altitudeDeg)
{
    // The negated test also turns away NaN. Altitude 0 gives an airmass of about 38, altitude 90
    // about 1.
    if (!(altitudeDeg >= 0))
        return std::nullopt;
    return 1.0 / (std::sin(altitudeDeg * ERFA_DD2R) + 0.50572 * std::pow(altitudeDeg + 6.07995, -1.6364));
}

StationView ViewFrom(const Observatory& station, DateTimeValue utc, double raDeg, double decDeg)
{
    const detail::StationMoment moment(detail::GeodeticOf(station), utc);
    const detail::HorizonPlace object = moment.Object(raDeg, decDeg);
    const detail::HorizonPlace moon = moment.Moon();
    // ERFA works in radians, hence the conversions both ways.
    const double separation = eraSeps(object.Azimuth * ERFA_DD2R, object.Altitude * ERFA_DD2R,
                                      moon.Azimuth * ERFA_DD2R, moon.Altitude * ERFA_DD2R);
    return {object.Altitude,
            object.Azimuth,
            KastenYoungAirmass(object.Altitude),
            moment.Sun().Altitude,
            separation * ERFA_DR2D,
            moment.MoonIllumination(),
            moment.Dubious()};
}

}  // namespace trasel::observer
