#include "cli/observer/observer.h"

#include <optional>

#include "cli/observer/station_text.h"

namespace trasel::observer {

std::optional<StationView> RowStationView(const ListingRow& row, const ObserverExtras& extras)
{
    if (!extras.Station)
        return std::nullopt;
    return ViewFrom(*extras.Station, row.Time, row.Position.RightAscension, row.Position.Declination);
}

std::string ExtraColumns(const ListingRow& row, const MotionFit& fit, const ObserverExtras& extras,
                         const FitSpread* spread, const StationView* view)
{
    std::string columns;
    if (extras.Rates)
        columns += "  " + RatesColumns(RatesAt(fit, row.Position.Declination));
    if (extras.Uncertainty && spread != nullptr)
        columns += "  " + UncertaintyColumns(UncertaintyAt(*spread, row.Offset, row.Position.Declination));
    if (extras.Station)
        columns += "  " + StationColumns(view ? *view : *RowStationView(row, extras));
    return columns;
}

std::string ExtraColumnsHeader(const ObserverExtras& extras)
{
    std::string header;
    if (extras.Rates)
        header += "  RA*cos(Dec) \"/min  Dec \"/min  PA deg";
    if (extras.Uncertainty)
        header += "  sigma RA*cos(Dec) \"  sigma Dec \"";
    if (extras.Station)
        header += "  " + StationColumnsHeader();
    return header.empty() ? header : "columns after Dec:" + header;
}

std::vector<std::string> ListingWithExtras(const ObjectReport& report, const ObserverExtras& extras)
{
    std::optional<ResidualSummary> residuals;
    std::optional<FitSpread> spread;
    if (extras.Residuals || extras.Uncertainty)
        residuals = ResidualsOf(report.Track);
    if (extras.Uncertainty)
        spread = EstimateSpread(report.Track, *residuals, extras.Sigma);

    std::vector<std::string> lines{SpeedLine(report.Speed), ""};
    for (const ListingRow& row : report.Rows)
        lines.push_back(RowLine(report.Track.Designation, row) +
                        ExtraColumns(row, report.Track.Fit, extras, spread ? &*spread : nullptr));
    lines.insert(lines.end(), {"", std::string(kProgramCaption), std::string(kProjectWebAddress)});
    if (extras.Residuals) {
        std::vector<std::string> table = ResidualTable(*residuals);
        lines.insert(lines.end(), table.begin(), table.end());
    }
    return lines;
}

}  // namespace trasel::observer
