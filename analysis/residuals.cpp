#include "analysis/residuals.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "anglemath/anglemath.h"

namespace trasel::analysis {
namespace {

constexpr long double kArcsecondsPerDegree = 3600.0L;

}  // namespace

void ForEachResidual(const FittedTrack& track, const std::function<void(const Residual& residual)>& each)
{
    const MotionFit& fit = track.Fit;
    track.Observations.ForEach([&](const Observation& observation, std::string_view station) {
        // t as the fit took it: Time - T0 stored as a double.
        const long double t = StoreDouble(static_cast<long double>(observation.Time) - fit.TimeOrigin);
        const long double fittedRa = t * fit.RaSlope + fit.RaIntercept;
        const long double fittedDec = t * fit.DecSlope + fit.DecIntercept;
        Residual residual{observation.Time, std::string(station), 0, 0};
        residual.RaCosDec =
            (observation.RightAscension - fittedRa) * CosDeg(observation.Declination) * kArcsecondsPerDegree;
        residual.Dec = (observation.Declination - fittedDec) * kArcsecondsPerDegree;
        each(residual);
    });
}

ResidualSummary ResidualsOf(const FittedTrack& track)
{
    ResidualSummary summary;
    ForEachResidual(track, [&summary](const Residual& residual) {
        summary.SumRaCosDec2 += residual.RaCosDec * residual.RaCosDec;
        summary.SumDec2 += residual.Dec * residual.Dec;
        const long double time = residual.Time;
        summary.FirstTime = summary.Count == 0 ? time : std::min(summary.FirstTime, time);
        summary.LastTime = summary.Count == 0 ? time : std::max(summary.LastTime, time);
        ++summary.Count;
    });
    const long double n = static_cast<long double>(summary.Count);
    summary.RmsRaCosDec = std::sqrt(Divide(summary.SumRaCosDec2, n));
    summary.RmsDec = std::sqrt(Divide(summary.SumDec2, n));
    summary.RmsTotal = std::sqrt(Divide(summary.SumRaCosDec2 + summary.SumDec2, n));

    // A pause longer than half the arc runs across its middle: the latest
    // observation at or before the middle and the earliest after it.
    const long double middle = (summary.FirstTime + summary.LastTime) / 2;
    std::optional<long double> before, after;
    track.Observations.ForEach([&](const Observation& observation, std::string_view) {
        const long double time = observation.Time;
        if (time <= middle)
            before = before ? std::max(*before, time) : time;
        else
            after = after ? std::min(*after, time) : time;
    });
    if (before && after)
        summary.MiddleGap = *after - *before;
    return summary;
}

LinearityJudgement JudgeLinearity(const ResidualSummary& summary)
{
    // A bend shows as an RMS above the limit even where the layout could
    // hide part of it, so that test comes first.
    if (summary.RmsTotal > kLinearRmsLimit)
        return {Linearity::NotLinear, kRmsAboveLimitReason};
    if (summary.Count < 3)
        return {Linearity::NotJudged, kTwoObservationsReason};
    // Nights 1, 2 and 3 have their largest pause just under half the arc;
    // nights 1 and 2 (or two tracklets) have one pause of most of it.
    const long double arc = summary.LastTime - summary.FirstTime;
    if (summary.MiddleGap > kLargestGapShare * arc)
        return {Linearity::NotJudged, kTwoClustersReason};
    return {Linearity::Linear, {}};
}

}  // namespace trasel::analysis
