/*
 * Measures how well a fitted straight-line motion matches the observations, then renders the
 * result as text lines. ResidualsOf keeps one residual per observation, in arcseconds, and sums
 * the squares for the RMS values. ResidualTable only formats that summary, so its order and units
 * come straight from the first step.
 */
#include "cli/observer/observer.h"

#include <cmath>

#include "anglemath/umath.h"

namespace trasel::observer {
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
        // Stations runs parallel to Observations, so index i must be valid in both.
        Residual residual{observation.Time, track.Stations[i], 0, 0};
        // An RA offset shrinks on the sky by cos(Dec): 0.001 degrees at declination 60 gives 0.001
        // * 0.5 * 3600 = 1.8 arcseconds.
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
    // Both axes share the divisor n, so the total is the root of the summed squares of the two RMS
    // values: 3 and 4 give 5.
    summary.RmsTotal = std::sqrt(Divide(sumRa + sumDec, n));
    return summary;
}

std::vector<std::string> ResidualTable(const ResidualSummary& summary)
{
    std::vector<std::string> lines{"", "Residuals, observed - fitted (\"): RA*cos(Dec), Dec"};
    for (const Residual& residual : summary.Residuals)
        lines.push_back(FormatDateTime("dd/mm/yyyy hh:mm:ss", residual.Time) + "  " + residual.Station + "  " +
                        SignedText(residual.RaCosDec) + "  " + SignedText(residual.Dec));
    lines.push_back("RMS (\"): RA*cos(Dec) " + FormatNumber("0.00", summary.RmsRaCosDec) + "  Dec " +
                    FormatNumber("0.00", summary.RmsDec) + "  total " + FormatNumber("0.00", summary.RmsTotal));
    if (summary.RmsTotal > kLinearRmsLimit)
        lines.emplace_back(kNonLinearWarning);
    return lines;
}

}  // namespace trasel::observer
