/*
 * Computes a listing row's optional numbers from the options and pointers it is given: what was
 * not asked for stays an empty optional, and the orbit geometry is not set here.
 */
#include "cli/row_extras.h"

namespace trasel::cli {

RowExtras RowExtrasOf(const ListingRow& row, const MotionFit& fit, const ObserverExtras& extras,
                      const analysis::FitSpread* spread, sky::StationSky* sky)
{
    RowExtras result;
    if (extras.Rates)
        result.Rates = analysis::RatesAt(fit, row.Position.Declination);
    if (spread != nullptr)
        result.Uncertainty = analysis::UncertaintyAt(*spread, row.Offset, row.Position.Declination);
    if (sky != nullptr)
        result.Station = sky->View(row.Time, row.Position.RightAscension, row.Position.Declination);
    return result;
}

}  // namespace trasel::cli
