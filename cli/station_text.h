// The station's figures as text and JSON: the columns added to each row,
// their header, the night's summary lines and the JSON of a row.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sky/observing_night.h"
#include "sky/station_sky.h"

namespace trasel::cli {

// "   alt     az  airmass  sun_alt  moon_sep  moon_ill": each name
// right-aligned over its column.
std::string StationColumnsHeader();

// The six columns for a row, each right-aligned to its name's width, one
// blank between them, numbers written by FormatNumber: altitude and Sun
// altitude with a sign and one decimal, azimuth and Moon distance with one
// decimal, airmass and illuminated fraction with two. The airmass is blank
// below the horizon; an azimuth that rounds to 360.0 is written 0.0.
// "+45.0  180.0     1.41    -30.2      90.0      0.50"
std::string StationColumns(const sky::StationView& view);

// The night's summary, times as "dd/mm/yyyy hh:mm:ss" UTC:
//   Night at 568 Maunakea (times UTC):
//     nautical twilight ends 13/12/2026 05:14:06, begins 13/12/2026 15:37:31
//     astronomical twilight ends ..., begins ...
//     above 20.0 deg with the Sun below -12.0 deg: 13/12/2026 06:00:00 to 13/12/2026 09:30:00
//     highest 65.3 deg at 13/12/2026 07:45:00
std::vector<std::string> NightSummaryLines(const sky::Observatory& station, const sky::NightSummary& night);

// A row's "station" member: altitude, azimuth, airmass (null below the
// horizon), sunAltitude, moonSeparation (degrees), moonIllumination (0..1).
nlohmann::ordered_json StationJson(const sky::StationView& view);

// The night as JSON: windowStart, windowEnd, nauticalDusk, nauticalDawn,
// astronomicalDusk, astronomicalDawn (ISO times, null when the Sun does
// not cross), observable [{from, to}], highestAltitude and highestTime.
nlohmann::ordered_json NightJson(const sky::NightSummary& night);

}  // namespace trasel::cli
