// The chart's input taken from a report: positions and texts as the listing
// holds them, the fitted line sampled across the observed arc.
#include <algorithm>

#include "cli/observer/observer.h"
#include "cli/observer/svg_chart.h"

namespace trasel::observer {

// Takes the track, fit and rows as the report holds them; only the arc's sample points and the
// sigmas are worked out here.
std::string SvgChart(const ObjectReport& report, const ObserverExtras& extras)
{
    const FittedTrack& track = report.Track;
    const MotionFit& fit = track.Fit;
    ChartInput input;
    input.Designation = track.Designation;
    input.ApparentSpeed = report.Speed;
    for (const Observation& observation : track.Observations)
        input.Observations.push_back({observation.Time, observation.RightAscension, observation.Declination});

    if (!track.Observations.empty()) {
        // The ends are searched for, so the observations need not be in time order.
        const auto [first, last] = std::minmax_element(track.Observations.begin(), track.Observations.end(),
                                                       [](const auto& a, const auto& b) { return a.Time < b.Time; });
        constexpr int kSamples = 40;
        // The bound is inclusive: 41 points, from the first time at i = 0 to the last at i = 40. A
        // two-day arc is sampled every 0.05 day.
        for (int i = 0; i <= kSamples; ++i) {
            const long double time = first->Time + (static_cast<long double>(last->Time) - first->Time) * i / kSamples;
            // The fit counts time from its own origin, while the chart point keeps the absolute
            // time.
            const SkyPosition p = PositionAt(fit, StoreDouble(time - fit.TimeOrigin));
            input.FittedArc.push_back({StoreDouble(time), p.RightAscension, p.Declination});
        }
    }

    // The residuals serve only the spread; without the uncertainty option each row's Sigma stays
    // unset.
    std::optional<FitSpread> spread;
    if (extras.Uncertainty)
        spread = EstimateSpread(track, ResidualsOf(track), extras.Sigma);
    for (const ListingRow& row : report.Rows) {
        ChartRow chartRow{{row.Time, row.Position.RightAscension, row.Position.Declination}, row.TimeText, {}};
        if (spread) {
            const PositionUncertainty sigma = UncertaintyAt(*spread, row.Offset, row.Position.Declination);
            chartRow.Sigma = ChartSigma{StoreDouble(sigma.RaCosDec), StoreDouble(sigma.Dec)};
        }
        input.Rows.push_back(std::move(chartRow));
    }
    return SvgChart(input);
}

}  // namespace trasel::observer
