// Tonight at a station: when twilight ends and begins, and when the object
// stands high enough in a dark enough sky.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "sky/observatory_codes.h"
#include "sky/station_sky.h"

namespace trasel::sky {

// When a position counts as observable (--min-altitude, --max-sun-altitude).
struct ObservingLimits {
    double MinAltitude = 20.0;      // degrees, the object at or above
    double MaxSunAltitude = -12.0;  // degrees, the Sun at or below
};

// The row's condition for --observable: altitude >= MinAltitude and the
// Sun's altitude <= MaxSunAltitude.
bool IsObservable(const StationView& view, const ObservingLimits& limits);

// The Sun passing one altitude during the night.
struct SunCrossing {
    std::optional<DateTimeValue> Ends;    // evening: the Sun sinks through it
    std::optional<DateTimeValue> Begins;  // morning: the Sun rises through it
    // With neither time: whether the Sun stays above (true) or below it all
    // night.
    bool AlwaysAbove = false;
};

struct TimeInterval {
    DateTimeValue From;
    DateTimeValue To;
};

struct NightSummary {
    // The night searched: noon to noon in the station's local mean time
    // (UTC + longitude / 15 h).
    DateTimeValue WindowStart;
    DateTimeValue WindowEnd;
    ObservingLimits Limits;
    SunCrossing Nautical;                   // the Sun at -12 degrees
    SunCrossing Astronomical;               // the Sun at -18 degrees
    std::vector<TimeInterval> Observable;   // in time order, within the window
    std::optional<double> HighestAltitude;  // in the observable time
    std::optional<DateTimeValue> HighestTime;
    bool TimeScaleDubious = false;
};

// Where the object stands at a UTC time: right ascension and declination,
// degrees, astrometric. The caller's track; nothing here extrapolates.
using TrackFunction = std::function<std::pair<double, double>(DateTimeValue)>;

// The night that follows the start: the one in progress when the start is
// before 06:00 local mean time, else the coming one. The Sun and the object
// are sampled every two minutes over the noon-to-noon window and each
// crossing is refined by bisection to within a second; an observable spell
// shorter than the sampling step can be missed.
NightSummary SummarizeNight(const Observatory& station, DateTimeValue start, const TrackFunction& track,
                            const ObservingLimits& limits = {});
// The same in a run's sky: the samples of one night, and the Sun's
// crossings found in them, are worked out once for all its objects.
NightSummary SummarizeNight(StationSky& sky, DateTimeValue start, const TrackFunction& track,
                            const ObservingLimits& limits = {});

// The noon-to-noon window of the night that follows the start (see above).
TimeInterval NightWindow(const Observatory& station, DateTimeValue start);

}  // namespace trasel::sky
