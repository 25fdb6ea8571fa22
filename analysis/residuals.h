// The residuals of the fit and whether they show the motion straight.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fitted_track.h"

namespace trasel::analysis {

struct Residual {
    DateTimeValue Time;
    std::string Station;
    long double RaCosDec;  // observed - fitted, arcseconds
    long double Dec;
};

// Each observation's residual, in input order.
void ForEachResidual(const FittedTrack& track, const std::function<void(const Residual& residual)>& each);

// What the residuals say in sum, without holding them.
struct ResidualSummary {
    std::size_t Count = 0;
    long double SumRaCosDec2 = 0;  // sum of the squares, arcseconds^2, in input order
    long double SumDec2 = 0;
    long double RmsRaCosDec = 0;
    long double RmsDec = 0;
    long double RmsTotal = 0;   // RMS of the distance between observed and fitted
    long double FirstTime = 0;  // the earliest and latest observation
    long double LastTime = 0;
    // The pause between the observations on either side of the arc's middle:
    // the only one that can be longer than half the arc.
    long double MiddleGap = 0;
};

ResidualSummary ResidualsOf(const FittedTrack& track);

inline constexpr long double kLinearRmsLimit = 1.0L;  // arcseconds

inline constexpr std::string_view kNonLinearWarning =
    "Warning: the RMS is larger than 1\": the motion is not linear over the arc, "
    "and the listing degrades with distance from it.";

// Whether the observations show the motion straight. A fit is called linear
// only when the data could show curvature and do not: three observations or
// more, spread over the arc (no pause longer than kLargestGapShare of it:
// two clusters of points fit any bend), and the RMS within kLinearRmsLimit.
enum class Linearity { Linear, NotLinear, NotJudged };

struct LinearityJudgement {
    Linearity Verdict;
    std::string_view Reason;  // why not Linear; empty when Linear
};

inline constexpr long double kLargestGapShare = 0.5L;
inline constexpr std::string_view kRmsAboveLimitReason = "the RMS is larger than 1\"";
inline constexpr std::string_view kTwoObservationsReason = "two observations fit exactly and cannot show curvature";
inline constexpr std::string_view kTwoClustersReason = "two clusters of observations cannot show curvature";

LinearityJudgement JudgeLinearity(const ResidualSummary& summary);

}  // namespace trasel::analysis
