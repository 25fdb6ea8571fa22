#include "analysis/residuals.h"

#include <algorithm>
#include <cmath>

#include "anglemath/anglemath.h"

namespace trasel::analysis {
namespace {

constexpr long double kArcsecondsPerDegree = 3600.0L;

}  // namespace

ResidualSummary ResidualsOf(const FittedTrack& track)
{
    ResidualSummary summary;
    const MotionFit& fit = track.Fit;
    long double sumRa = 0, sumDec = 0;
    for (std::size_t i = 0; i < track.Observations.size(); ++i) {
        const Observation& observation = track.Observations[i];
        // t as the fit took it: Time - T0 stored as a double.
        const long double t = StoreDouble(static_cast<long double>(observation.Time) - fit.TimeOrigin);
        const long double fittedRa = t * fit.RaSlope + fit.RaIntercept;
        const long double fittedDec = t * fit.DecSlope + fit.DecIntercept;
        Residual residual{observation.Time, track.Stations[i], 0, 0};
        residual.RaCosDec =
            (observation.RightAscension - fittedRa) * CosDeg(observation.Declination) * kArcsecondsPerDegree;
        residual.Dec = (observation.Declination - fittedDec) * kArcsecondsPerDegree;
        sumRa += residual.RaCosDec * residual.RaCosDec;
        sumDec += residual.Dec * residual.Dec;
        summary.Residuals.push_back(std::move(residual));
    }
    const long double n = static_cast<long double>(summary.Residuals.size());
    summary.RmsRaCosDec = std::sqrt(Divide(sumRa, n));
    summary.RmsDec = std::sqrt(Divide(sumDec, n));
    summary.RmsTotal = std::sqrt(Divide(sumRa + sumDec, n));
    return summary;
}

LinearityJudgement JudgeLinearity(const ResidualSummary& summary)
{
    // A bend shows as an RMS above the limit even where the layout could
    // hide part of it, so that test comes first.
    if (summary.RmsTotal > kLinearRmsLimit)
        return {Linearity::NotLinear, kRmsAboveLimitReason};
    if (summary.Residuals.size() < 3)
        return {Linearity::NotJudged, kTwoObservationsReason};
    std::vector<long double> times;
    for (const Residual& residual : summary.Residuals)
        times.push_back(residual.Time);
    std::sort(times.begin(), times.end());
    long double largestGap = 0;
    for (std::size_t i = 1; i < times.size(); ++i)
        largestGap = std::max(largestGap, times[i] - times[i - 1]);
    // Nights 1, 2 and 3 have their largest pause just under half the arc;
    // nights 1 and 2 (or two tracklets) have one pause of most of it.
    const long double arc = times.back() - times.front();
    if (largestGap > kLargestGapShare * arc)
        return {Linearity::NotJudged, kTwoClustersReason};
    return {Linearity::Linear, {}};
}

}  // namespace trasel::analysis
