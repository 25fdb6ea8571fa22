/*
 * Builds the optional text columns that follow a listing row, and the header line that names them.
 * Rates, then uncertainty, then station figures are appended in that order in both the rows and
 * the header, so a change to one side needs the same change to the other. RowStationView supplies
 * the station figures that ExtraColumns can print.
 */
#include "cli/observer/observer.h"

#include <optional>

#include "cli/observer/station_text.h"

namespace trasel::observer {

std::optional<StationView> RowStationView(const ListingRow& row, StationSky* sky)
{
    if (sky == nullptr)
        return std::nullopt;
    return sky->View(row.Time, row.Position.RightAscension, row.Position.Declination);
}

std::string ColumnsHeader(const ObserverOptions& options)
{
    const std::string header = ExtraColumnsHeader(options.Extras);
    if (!options.Station)
        return header;
    // The prefix must appear once: ExtraColumnsHeader already supplies it unless it returned an
    // empty string.
    return (header.empty() ? "columns after Dec:" : header) + "  " + StationColumnsHeader();
}

std::string ExtraColumns(const ListingRow& row, const MotionFit& fit, const ObserverExtras& extras,
                         const FitSpread* spread, const StationView* view)
{
    std::string columns;
    if (extras.Rates)
        columns += "  " + RatesColumns(RatesAt(fit, row.Position.Declination));
    if (extras.Uncertainty && spread != nullptr)
        columns += "  " + UncertaintyColumns(UncertaintyAt(*spread, row.Offset, row.Position.Declination));
    if (view != nullptr)
        columns += "  " + StationColumns(*view);
    return columns;
}

std::string ExtraColumnsHeader(const ObserverExtras& extras)
{
    std::string header;
    if (extras.Rates)
        header += "  RA*cos(Dec) \"/min  Dec \"/min  PA deg";
    if (extras.Uncertainty)
        header += "  sigma RA*cos(Dec) \"  sigma Dec \"";
    return header.empty() ? header : "columns after Dec:" + header;
}

}  // namespace trasel::observer
