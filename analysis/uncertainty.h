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
    // The direction of the motion: the rate's parts east (RA*cos(Dec)) and
    // north, arcseconds a day. Both zero for a motionless object.
    long double RateEast = 0;
    long double RateNorth = 0;
};

// sigma = sqrt(sum r^2 / (n - 2)) from the residuals, raised to sigmaFloor;
// two observations fit exactly and take the floor.
FitSpread EstimateSpread(const FittedTrack& track, const ResidualSummary& residuals, long double sigmaFloor);

// The 1-sigma ellipse of a predicted position on the sky.
struct UncertaintyEllipse {
    long double Major;          // semi-major axis, arcseconds
    long double Minor;          // semi-minor axis, arcseconds
    long double PositionAngle;  // of the major axis, degrees east of north, 0 <= angle < 180
};

// A 1-sigma uncertainty per axis (RA*cos(Dec) and Dec, arcseconds) and,
// where it comes from the whole covariance, its ellipse.
struct PositionUncertainty {
    long double RaCosDec;  // arcseconds, 1 sigma
    long double Dec;
    UncertaintyEllipse Ellipse{};
};

// The ellipse of the covariance [[east, cross], [cross, north]]
// (arcseconds squared; east along RA*cos(Dec)) and its per-axis sigmas.
PositionUncertainty FromCovariance(long double east, long double north, long double cross);

// The straight line's own statistical 1 sigma at offset w:
// sigma * sqrt(1/n + (w - mean)^2 / scatter), with the right ascension's
// carried to the row's declination.
PositionUncertainty StatisticalUncertaintyAt(const FitSpread& spread, double offset, double declination);

// The motion the straight line does not follow, 1 sigma, with d = w -
// ArcMiddle in days, the rate v in "/day and the arc's length in days:
//   along the motion:  v kAlongDriftPerDay |d| arc / (arc + kDriftGrowthArc) + kAccelerationFloor d^2
//   across it:         v kCrossDriftPerDay |d| arc / (arc + kDriftGrowthArc) + kAccelerationFloor d^2
//   short-arc swing:   v kShortArcRaPerDay s in RA*cos(Dec), v kShortArcDecPerDay s in Dec,
//                      s = |d| / (1 + arc / kShortArcAveraging)
// Along and across are the error of the fitted rate in speed and direction,
// which grows with the bend a longer arc takes in, and an apparent
// acceleration that does not vanish with the speed (an object at its
// stationary point still turns). The swing is the observer's daily swing
// east and west, which a short arc takes for motion and a night or more
// averages out. Constants from the hold-out test, docs/holdout/.
inline constexpr long double kAlongDriftPerDay = 0.017L;   // 1/day
inline constexpr long double kCrossDriftPerDay = 0.007L;   // 1/day
inline constexpr long double kDriftGrowthArc = 0.3L;       // days
inline constexpr long double kAccelerationFloor = 1.0L;    // "/day^2
inline constexpr long double kShortArcRaPerDay = 0.08L;    // 1/day
inline constexpr long double kShortArcDecPerDay = 0.007L;  // 1/day
inline constexpr long double kShortArcAveraging = 0.05L;   // days
struct MotionSigma {
    long double Along;  // arcseconds, 1 sigma
    long double Across;
    long double SwingRaCosDec;
    long double SwingDec;
};
MotionSigma UnfollowedMotionAt(const FitSpread& spread, double offset);

// The 1-sigma uncertainty at offset w of a prediction: the statistical
// covariance (per axis), the unfollowed motion's along and across the
// motion and its swing (per axis) added; its ellipse and the per-axis
// sigmas it gives.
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
