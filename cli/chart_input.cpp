// The chart's input taken from the run: positions and texts as the listing
// holds them, the fitted line sampled across the observed arc.
#include <algorithm>

#include "cli/chart_file.h"

namespace trasel::cli {

chart::ChartRow ChartRowOf(const ListingRow& row, const RowExtras& extras)
{
    chart::ChartRow chartRow{{row.Time, row.Position.RightAscension, row.Position.Declination}, row.TimeText, {}};
    if (extras.Uncertainty)
        chartRow.Sigma =
            chart::ChartSigma{StoreDouble(extras.Uncertainty->RaCosDec), StoreDouble(extras.Uncertainty->Dec)};
    return chartRow;
}

chart::ChartInput ChartInputOf(const analysis::FittedTrack& track, double speed, std::vector<chart::ChartRow> rows)
{
    const MotionFit& fit = track.Fit;
    chart::ChartInput input;
    input.Designation = track.Designation;
    input.ApparentSpeed = speed;
    for (const Observation& observation : track.Observations)
        input.Observations.push_back({observation.Time, observation.RightAscension, observation.Declination});

    if (!track.Observations.empty()) {
        const auto [first, last] = std::minmax_element(track.Observations.begin(), track.Observations.end(),
                                                       [](const auto& a, const auto& b) { return a.Time < b.Time; });
        constexpr int kSamples = 40;
        for (int i = 0; i <= kSamples; ++i) {
            const long double time = first->Time + (static_cast<long double>(last->Time) - first->Time) * i / kSamples;
            const SkyPosition p = PositionAt(fit, StoreDouble(time - fit.TimeOrigin));
            input.FittedArc.push_back({StoreDouble(time), p.RightAscension, p.Declination});
        }
    }
    input.Rows = std::move(rows);
    return input;
}

}  // namespace trasel::cli
