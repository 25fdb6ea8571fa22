#include "analysis/uncertainty.h"

#include <algorithm>
#include <cmath>

#include "anglemath/anglemath.h"

namespace trasel::analysis {
namespace {

constexpr long double kArcsecondsPerDegree = 3600.0L;

}  // namespace

FitSpread EstimateSpread(const FittedTrack& track, const ResidualSummary& residuals, long double sigmaFloor)
{
    FitSpread spread{};
    const std::size_t n = track.Observations.size();
    spread.Count = n;
    long double sumCos = 0, sumT = 0;
    const auto offsetOf = [&track](const Observation& observation) {
        return StoreDouble(static_cast<long double>(observation.Time) - track.Fit.TimeOrigin);
    };
    track.Observations.ForEach([&](const Observation& observation, std::string_view) {
        sumCos += CosDeg(observation.Declination);
        sumT += offsetOf(observation);
    });
    // Two parameters per line leave n - 2 degrees of freedom; two
    // observations fit exactly and say nothing of the scatter.
    if (n > 2) {
        const long double freedom = static_cast<long double>(n - 2);
        spread.SigmaRaCosDec = std::sqrt(residuals.SumRaCosDec2 / freedom);
        spread.SigmaDec = std::sqrt(residuals.SumDec2 / freedom);
    }
    spread.SigmaRaCosDec = std::max(spread.SigmaRaCosDec, sigmaFloor);
    spread.SigmaDec = std::max(spread.SigmaDec, sigmaFloor);

    const long double count = static_cast<long double>(n);
    spread.MeanCosDec = Divide(sumCos, count);
    spread.MeanTime = Divide(sumT, count);
    long double first = 0, last = 0;
    std::size_t i = 0;
    track.Observations.ForEach([&](const Observation& observation, std::string_view) {
        const long double t = offsetOf(observation);
        spread.TimeScatter += (t - spread.MeanTime) * (t - spread.MeanTime);
        first = i == 0 ? t : std::min(first, t);
        last = i == 0 ? t : std::max(last, t);
        ++i;
    });
    spread.ArcMiddle = (first + last) / 2;
    spread.ArcLength = last - first;
    const long double raSpeed = static_cast<long double>(track.Fit.RaSlope) * spread.MeanCosDec;
    const long double decSpeed = track.Fit.DecSlope;
    spread.Rate = std::sqrt(raSpeed * raSpeed + decSpeed * decSpeed) * kArcsecondsPerDegree;
    return spread;
}

PositionUncertainty UnfollowedMotionAt(const FitSpread& spread, double offset)
{
    // A 3-hour arc of an object moving 1000"/day, 2 days after its middle:
    // RA 1000 (0.04 * 2 / 1.125 + 0.003 * 4) = 83.11", Dec 1000 * 0.012 = 12".
    const long double away = std::fabs(static_cast<long double>(offset) - spread.ArcMiddle);
    const long double bend = kCurvaturePerDaySquared * away * away;
    const long double drift = kRateDriftPerDay * away / (1.0L + spread.ArcLength / kDriftAveragingArc);
    return {spread.Rate * (drift + bend), spread.Rate * bend};
}

bool IsExtrapolationReliable(const FitSpread& spread, double offset)
{
    const long double beyond = std::fabs(static_cast<long double>(offset) - spread.ArcMiddle) - spread.ArcLength / 2;
    return beyond <= kReliableExtrapolationDays;
}

PositionUncertainty UncertaintyAt(const FitSpread& spread, double offset, double declination)
{
    const PositionUncertainty line = StatisticalUncertaintyAt(spread, offset, declination);
    const PositionUncertainty motion = UnfollowedMotionAt(spread, offset);
    return {std::sqrt(line.RaCosDec * line.RaCosDec + motion.RaCosDec * motion.RaCosDec),
            std::sqrt(line.Dec * line.Dec + motion.Dec * motion.Dec)};
}

PositionUncertainty StatisticalUncertaintyAt(const FitSpread& spread, double offset, double declination)
{
    // Variance of a + b*w for a least-squares line: sigma^2 (1/n + (w - mean)^2 / scatter).
    // Two observations at t = 0 and 1, predicted at w = 2: sqrt(1/2 + 2.25/0.5) = sqrt(5).
    const long double away = static_cast<long double>(offset) - spread.MeanTime;
    const long double factor =
        std::sqrt(1.0L / static_cast<long double>(spread.Count) + Divide(away * away, spread.TimeScatter));
    // The scatter of the right ascension, in degrees of RA, is the one on the
    // sky over the observations' cos(dec); at the row it is seen at the row's.
    const long double raScale = Divide(CosDeg(declination), spread.MeanCosDec);
    return {spread.SigmaRaCosDec * factor * raScale, spread.SigmaDec * factor};
}

FitQuality FitQualityOf(const FittedTrack& track, bool residuals, bool uncertainty, long double sigmaFloor)
{
    FitQuality quality;
    if (residuals || uncertainty)
        quality.Residuals = ResidualsOf(track);
    if (uncertainty)
        quality.Spread = EstimateSpread(track, *quality.Residuals, sigmaFloor);
    return quality;
}

}  // namespace trasel::analysis
