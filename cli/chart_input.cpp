// The chart's input taken from the run: positions and texts as the listing
// holds them, the fitted line sampled across the observed arc.
#include <algorithm>
#include <optional>

#include "cli/chart_file.h"

namespace trasel::cli {

chart::ChartRow ChartRowOf(const ListingRow& row, const RowExtras& extras)
{
    // The last member starts empty and stays so for a row without an uncertainty.
    chart::ChartRow chartRow{{row.Time, row.Position.RightAscension, row.Position.Declination}, row.TimeText, {}};
    if (extras.Uncertainty) {
        const analysis::UncertaintyEllipse& ellipse = extras.Uncertainty->Ellipse;
        chartRow.Sigma = chart::ChartSigma{StoreDouble(ellipse.Major), StoreDouble(ellipse.Minor),
                                           StoreDouble(ellipse.PositionAngle)};
    }
    return chartRow;
}

chart::ChartInput ChartInputOf(const analysis::FittedTrack& track, double speed, std::vector<chart::ChartRow> rows,
                               std::size_t rowsInAll, const std::function<SkyPosition(DateTimeValue)>& arc)
{
    const MotionFit& fit = track.Fit;
    chart::ChartInput input;
    input.Designation = track.Designation;
    input.ApparentSpeed = speed;
    // The full count, which can exceed the number of observations passed on below.
    input.ObservationsInAll = track.Observations.size();
    input.RowsInAll = rowsInAll;

    // Every stride-th observation, and the earliest and the latest, which
    // bound the fitted line and the caption's times.
    const std::size_t n = track.Observations.size();
    // Rounded up, so the stride never takes more than kMostChartObservations: 5000 observations
    // give 1, 5001 give 2 (2501 taken) and 12000 give 3 (4000 taken). The minimum of 1 keeps i %
    // stride valid when there are none.
    const std::size_t stride = std::max<std::size_t>(1, (n + kMostChartObservations - 1) / kMostChartObservations);
    std::optional<Observation> first, last;
    std::size_t i = 0, firstIndex = 0, lastIndex = 0;
    track.Observations.ForEach([&](const Observation& observation, std::string_view) {
        if (i % stride == 0)
            input.Observations.push_back({observation.Time, observation.RightAscension, observation.Declination});
        // The earliest and latest are searched for by time, so the observations need not come in
        // time order. Among equal times the first one met is kept.
        if (!first || observation.Time < first->Time) {
            first = observation;
            firstIndex = i;
        }
        if (!last || observation.Time > last->Time) {
            last = observation;
            lastIndex = i;
        }
        ++i;
    });
    // Added only when the stride passed it over, so it is not drawn twice. These two go at the end
    // of the list, which may therefore be out of time order and hold up to two more than the
    // limit.
    if (first && firstIndex % stride != 0)
        input.Observations.push_back({first->Time, first->RightAscension, first->Declination});
    if (last && lastIndex % stride != 0 && lastIndex != firstIndex)
        input.Observations.push_back({last->Time, last->RightAscension, last->Declination});

    // With no observations there is no arc to sample and FittedArc stays empty; when first is set,
    // last is too.
    if (first) {
        constexpr int kSamples = 40;
        for (int k = 0; k <= kSamples; ++k) {
            // 41 points at equal steps: k = 0 is the earliest time, k = 20 halfway and k = 40 the
            // latest. If all times are equal, the points coincide.
            const long double time = first->Time + (static_cast<long double>(last->Time) - first->Time) * k / kSamples;
            // The given arc takes the time itself, while PositionAt takes the time elapsed since
            // the fit's origin. That difference is formed in long double before it is narrowed.
            const SkyPosition p = arc ? arc(StoreDouble(time)) : PositionAt(fit, StoreDouble(time - fit.TimeOrigin));
            input.FittedArc.push_back({StoreDouble(time), p.RightAscension, p.Declination});
        }
    }
    // Without an arc the name keeps the default that ChartInput gives it.
    if (arc)
        input.FittedArcName = "fitted orbit";
    input.Rows = std::move(rows);
    return input;
}

}  // namespace trasel::cli
