// The uncertainty of each predicted position: the scatter of the
// observations, the straight line's own statistical error and the motion it
// does not follow.
#pragma once

#include <cstddef>
#include <optional>

#include "analysis/residuals.h"

namespace trasel::analysis {

inline constexpr long double kDefaultSigma = 0.5L;  // arcseconds

// The per-observation scatter on the sky and the time layout of the fit.
struct FitSpread {
    long double SigmaRaCosDec;  // arcseconds, never below the floor
    long double SigmaDec;
    long double MeanCosDec;   // mean cos(dec) of the observations
    long double MeanTime;     // mean of t = Time - T0, days
    long double TimeScatter;  // sum of (t - mean)^2, days^2
    std::size_t Count;
    long double Rate = 0;       // speed on the sky, arcseconds a day (the slopes at MeanCosDec)
    long double ArcMiddle = 0;  // halfway between the first and last t, days
    long double ArcLength = 0;  // last t - first t, days
};

// sigma = sqrt(sum r^2 / (n - 2)) from the residuals, raised to sigmaFloor;
// two observations fit exactly and take the floor.
FitSpread EstimateSpread(const FittedTrack& track, const ResidualSummary& residuals, long double sigmaFloor);

struct PositionUncertainty {
    long double RaCosDec;  // arcseconds, 1 sigma
    long double Dec;
};

// The straight line's own statistical 1 sigma at offset w:
// sigma * sqrt(1/n + (w - mean)^2 / scatter), with the right ascension's
// carried to the row's declination.
PositionUncertainty StatisticalUncertaintyAt(const FitSpread& spread, double offset, double declination);

// The motion the straight line does not follow, 1 sigma on the sky, with
// d = w - ArcMiddle in days and the rate in "/day:
//   RA*cos(Dec): rate * (kRateDriftPerDay * |d| / (1 + arc / kDriftAveragingArc)
//                        + kCurvaturePerDaySquared * d^2)
//   Dec:         rate * kCurvaturePerDaySquared * d^2
// The d^2 part is the path's bend (the apparent acceleration grows with the
// rate); the |d| part is the error of a short arc's fitted rate, mostly in
// right ascension (the observer's daily swing east and west), which a longer
// arc averages out. Constants from the hold-out test, docs/holdout/.
inline constexpr long double kRateDriftPerDay = 0.04L;          // 1/day
inline constexpr long double kDriftAveragingArc = 1.0L;         // days
inline constexpr long double kCurvaturePerDaySquared = 0.003L;  // 1/day^2
PositionUncertainty UnfollowedMotionAt(const FitSpread& spread, double offset);

// The 1-sigma uncertainty at offset w of a prediction: the statistical and
// the unfollowed-motion terms added in quadrature, per axis.
PositionUncertainty UncertaintyAt(const FitSpread& spread, double offset, double declination);

// Whether that sigma is still borne out by the hold-out test: offset w no
// more than kReliableExtrapolationDays beyond the nearer end of the arc.
inline constexpr long double kReliableExtrapolationDays = 10.0L;
bool IsExtrapolationReliable(const FitSpread& spread, double offset);

// What the options ask to know of a fit beyond its lines: the residuals
// (for --residuals, and under --uncertainty) and the spread (--uncertainty).
struct FitQuality {
    std::optional<ResidualSummary> Residuals;
    std::optional<FitSpread> Spread;
    const FitSpread* SpreadOrNull() const { return Spread ? &*Spread : nullptr; }
};
FitQuality FitQualityOf(const FittedTrack& track, bool residuals, bool uncertainty, long double sigmaFloor);

}  // namespace trasel::analysis
