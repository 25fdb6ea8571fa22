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
    spread.RateEast = raSpeed * kArcsecondsPerDegree;
    spread.RateNorth = decSpeed * kArcsecondsPerDegree;
    return spread;
}

MotionSigma UnfollowedMotionAt(const FitSpread& spread, double offset)
{
    // v = 1000"/day, an arc of 0.1 day, 2 days from its middle: drift
    // 2 * 0.1 / 0.4 = 0.5, along 8.5 + 4 = 12.5", across 3.5 + 4 = 7.5",
    // swing s = 2 / 3: 53.33" and 4.67".
    const long double away = std::fabs(static_cast<long double>(offset) - spread.ArcMiddle);
    const long double drift = away * spread.ArcLength / (spread.ArcLength + kDriftGrowthArc);
    const long double turn = kAccelerationFloor * away * away;
    const long double swing = spread.Rate * away / (1.0L + spread.ArcLength / kShortArcAveraging);
    return {spread.Rate * kAlongDriftPerDay * drift + turn, spread.Rate * kCrossDriftPerDay * drift + turn,
            swing * kShortArcRaPerDay, swing * kShortArcDecPerDay};
}

PositionUncertainty FromCovariance(long double east, long double north, long double cross)
{
    // Eigenvalues of the symmetric 2x2 matrix; the major axis at angle phi
    // east of north with tan(2 phi) = 2 cross / (north - east).
    const long double mean = (east + north) / 2;
    const long double half = std::hypot((north - east) / 2, cross);
    PositionUncertainty result{std::sqrt(east), std::sqrt(north), {}};
    result.Ellipse.Major = std::sqrt(mean + half);
    result.Ellipse.Minor = std::sqrt(std::max(mean - half, 0.0L));
    long double angle = std::atan2(2 * cross, north - east) * kRadToDeg / 2;
    if (angle < 0)
        angle += 180;
    result.Ellipse.PositionAngle = angle >= 180 ? 0 : angle;
    return result;
}

bool IsExtrapolationReliable(const FitSpread& spread, double offset)
{
    const long double beyond = std::fabs(static_cast<long double>(offset) - spread.ArcMiddle) - spread.ArcLength / 2;
    return beyond <= kReliableExtrapolationDays;
}

PositionUncertainty UncertaintyAt(const FitSpread& spread, double offset, double declination)
{
    const PositionUncertainty line = StatisticalUncertaintyAt(spread, offset, declination);
    const MotionSigma motion = UnfollowedMotionAt(spread, offset);
    // The motion's direction as a unit vector (east, north); any direction
    // serves a motionless object, whose two terms are equal.
    long double east = 0, north = 1;
    if (spread.Rate > 0) {
        east = spread.RateEast / spread.Rate;
        north = spread.RateNorth / spread.Rate;
    }
    const long double along2 = motion.Along * motion.Along, across2 = motion.Across * motion.Across;
    const long double swingRa2 = motion.SwingRaCosDec * motion.SwingRaCosDec;
    const long double swingDec2 = motion.SwingDec * motion.SwingDec;
    return FromCovariance(line.RaCosDec * line.RaCosDec + along2 * east * east + across2 * north * north + swingRa2,
                          line.Dec * line.Dec + along2 * north * north + across2 * east * east + swingDec2,
                          (along2 - across2) * east * north);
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
    const long double ra = spread.SigmaRaCosDec * factor * raScale, dec = spread.SigmaDec * factor;
    return FromCovariance(ra * ra, dec * dec, 0);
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
