/*
 * Samples the Sun's and the object's altitude over a noon-to-noon window, finds sign changes
 * between neighbouring samples and narrows each down to a time. SummarizeNight fills one list of
 * samples, which serves both twilights, the observable spells and the highest altitude.
 * NightSearch makes the samples: the station's sky supplies the frame of a time, the caller's
 * track the position. It also gathers the dubious time scale, so that flag is read after the last
 * search.
 */
#include "sky/observing_night.h"

#include <algorithm>
#include <cmath>

#include "sky/station_frame.h"

namespace trasel::sky {
namespace {

constexpr double kSampleStep = 2.0 / 1440.0;    // days
constexpr double kTimeTolerance = 0.5 / 86400;  // days
constexpr double kNauticalSun = -12.0;
constexpr double kAstronomicalSun = -18.0;

struct Sample {
    DateTimeValue Time;
    double SunAltitude;
    double ObjectAltitude;
};

// Holds references only: the sky and the track must outlive it.
class NightSearch {
public:
    NightSearch(StationSky& sky, const TrackFunction& track) : sky_(sky), track_(track) {}

    Sample At(DateTimeValue time)
    {
        // The reference lasts until the sky is asked for another moment, so the track called below
        // must not query the same sky.
        const detail::StationMoment& moment = sky_.Moment(time);
        dubious_ = dubious_ || moment.Dubious();
        const auto [ra, dec] = track_(time);
        return {time, moment.Sun().Altitude, moment.Object(ra, dec).Altitude};
    }

    // The time within [a, b] where f changes sign, f(a) and f(b) of
    // opposite signs (f(a) >= 0 counts as the "inside" side).
    template <typename Value>
    DateTimeValue Crossing(Sample a, Sample b, Value f)
    {
        // a stays on its starting side and b on the other, so the crossing remains bracketed
        // whether f rises or falls. Samples 120 s apart take eight halvings to come under the
        // half-second tolerance (120 / 256 = 0.47 s).
        const bool insideAtA = f(a) >= 0;
        while (b.Time - a.Time > kTimeTolerance) {
            const Sample middle = At((a.Time + b.Time) / 2);
            if ((f(middle) >= 0) == insideAtA)
                a = middle;
            else
                b = middle;
        }
        return (a.Time + b.Time) / 2;
    }

    bool Dubious() const { return dubious_; }

private:
    StationSky& sky_;
    const TrackFunction& track_;
    bool dubious_ = false;
};

SunCrossing FindSunCrossing(NightSearch& search, const std::vector<Sample>& samples, double limit)
{
    const auto above = [limit](const Sample& s) { return s.SunAltitude - limit; };
    SunCrossing crossing;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const bool wasAbove = above(samples[i - 1]) >= 0;
        const bool isAbove = above(samples[i]) >= 0;
        if (wasAbove && !isAbove && !crossing.Ends)
            crossing.Ends = search.Crossing(samples[i - 1], samples[i], above);
        // Begins is overwritten by a later rise while Ends keeps the first sinking, so with
        // several crossings the pair spans from the first dusk to the last dawn.
        if (!wasAbove && isAbove)
            crossing.Begins = search.Crossing(samples[i - 1], samples[i], above);
    }
    // Without a sign change all samples lie on one side, so the first speaks for the night; the
    // list must not be empty.
    if (!crossing.Ends && !crossing.Begins)
        crossing.AlwaysAbove = above(samples.front()) >= 0;
    return crossing;
}

// The highest altitude within [from, to] near a sample: golden-section
// search, the altitude having one maximum within a few minutes.
std::pair<double, DateTimeValue> RefineHighest(NightSearch& search, DateTimeValue from, DateTimeValue to)
{
    // About 0.618, whose square equals 1 minus itself: one inner point of the old interval falls
    // on an inner point of the new one, and each round needs just one new sample.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    DateTimeValue a = from, b = to;
    DateTimeValue c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = search.At(c).ObjectAltitude, fd = search.At(d).ObjectAltitude;
    while (b - a > kTimeTolerance) {
        // The higher inner point shows which outer part cannot hold the maximum. A four-minute
        // interval shrinks below half a second in 13 rounds.
        if (fc > fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = search.At(c).ObjectAltitude;
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = search.At(d).ObjectAltitude;
        }
    }
    const DateTimeValue best = (a + b) / 2;
    return {search.At(best).ObjectAltitude, best};
}

}  // namespace

// Both limits are inclusive, matching the margin >= 0 test in SummarizeNight.
bool IsObservable(const StationView& view, const ObservingLimits& limits)
{
    return view.Altitude >= limits.MinAltitude && view.SunAltitude <= limits.MaxSunAltitude;
}

TimeInterval NightWindow(const Observatory& station, DateTimeValue start)
{
    // Longitude within -180..180 so that local mean time stays near UTC's date.
    const double longitude = station.LongitudeEast > 180 ? station.LongitudeEast - 360 : station.LongitudeEast;
    const double offset = longitude / 360.0;
    const double local = start + offset;
    // The quarter day moves the change of night to 06:00 local. At 04:48 on day D, floor(D + 0.2 -
    // 0.25) + 1 = D, the midnight just past; at 07:12, floor(D + 0.3 - 0.25) + 1 = D + 1, the
    // coming one.
    const double midnight = std::floor(local - 0.25) + 1;  // local date of the night's midnight
    // Subtracting the offset returns to UTC: at longitude 270, taken as -90, the offset is -0.25
    // and local midnight falls at 06:00 UTC.
    return {midnight - 0.5 - offset, midnight + 0.5 - offset};
}

NightSummary SummarizeNight(const Observatory& station, DateTimeValue start, const TrackFunction& track,
                            const ObservingLimits& limits)
{
    StationSky sky(station);
    return SummarizeNight(sky, start, track, limits);
}

NightSummary SummarizeNight(StationSky& sky, DateTimeValue start, const TrackFunction& track,
                            const ObservingLimits& limits)
{
    const TimeInterval window = NightWindow(sky.Station(), start);
    NightSearch search(sky, track);

    std::vector<Sample> samples;
    // One day in two-minute steps gives 720; rounding absorbs the error of the division, and the
    // loop includes both ends, hence 721 samples.
    const auto count = static_cast<int>(std::lround((window.To - window.From) / kSampleStep));
    // Each time is computed from the window's start, not summed up, so another object on the same
    // night asks for identical doubles and finds the frames StationSky keeps by their bits.
    for (int i = 0; i <= count; ++i)
        samples.push_back(search.At(window.From + i * kSampleStep));

    NightSummary summary{window.From, window.To, limits, {}, {}, {}, std::nullopt, std::nullopt, false};
    summary.Nautical = FindSunCrossing(search, samples, kNauticalSun);
    summary.Astronomical = FindSunCrossing(search, samples, kAstronomicalSun);

    // Observable where both margins are >= 0.
    const auto margin = [&limits](const Sample& s) {
        // The smaller margin turns negative whichever limit fails, so one function serves the
        // bisection. With the default limits, an object at 25 and the Sun at -10 give min(5, -2) =
        // -2: not observable.
        return std::min(s.ObjectAltitude - limits.MinAltitude, limits.MaxSunAltitude - s.SunAltitude);
    };
    bool open = margin(samples.front()) >= 0;
    // A spell already open at the window's start begins there, as one still open at the end is
    // closed at the last sample.
    DateTimeValue openedAt = samples.front().Time;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const bool is = margin(samples[i]) >= 0;
        if (!open && is)
            openedAt = search.Crossing(samples[i - 1], samples[i], margin);
        if (open && !is)
            summary.Observable.push_back({openedAt, search.Crossing(samples[i - 1], samples[i], margin)});
        open = is;
    }
    if (open)
        summary.Observable.push_back({openedAt, samples.back().Time});

    // The highest altitude in the observable time: at a sample, refined
    // between its neighbours, or at an end of a spell.
    for (const TimeInterval& spell : summary.Observable) {
        std::vector<std::pair<double, DateTimeValue>> candidates{{search.At(spell.From).ObjectAltitude, spell.From},
                                                                 {search.At(spell.To).ObjectAltitude, spell.To}};
        // Stays null when no sample lies strictly inside the spell; its two ends then decide
        // alone.
        const Sample* best = nullptr;
        for (const Sample& s : samples)
            if (s.Time > spell.From && s.Time < spell.To && (!best || s.ObjectAltitude > best->ObjectAltitude))
                best = &s;
        // The search reaches one step to either side but is clamped to the spell, so the highest
        // altitude cannot come from unobservable time.
        if (best)
            candidates.push_back(RefineHighest(search, std::max(spell.From, best->Time - kSampleStep),
                                               std::min(spell.To, best->Time + kSampleStep)));
        // The strict comparison keeps the earlier candidate on a tie. Without any spell both
        // optionals stay empty.
        for (const auto& [altitude, time] : candidates)
            if (!summary.HighestAltitude || altitude > *summary.HighestAltitude) {
                summary.HighestAltitude = altitude;
                summary.HighestTime = time;
            }
    }
    summary.TimeScaleDubious = search.Dubious();
    return summary;
}

}  // namespace trasel::sky
